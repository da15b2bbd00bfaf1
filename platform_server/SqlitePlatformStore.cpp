#include "platform_server/SqlitePlatformStore.h"

#include "platform_server/CsvWriter.h"

#include <algorithm>
#include <set>

namespace platform_server {

namespace {

// Rolls back unless committed, so a failure part-way through a save stores nothing.
class Transaction {
public:
    explicit Transaction(SqliteConnection& connection) : connection(connection) {
        connection.Cached("begin", "BEGIN IMMEDIATE").Run();
    }
    ~Transaction() {
        if (open) {
            try {
                connection.Cached("rollback", "ROLLBACK").Run();
            } catch (...) {
            }
        }
    }
    void Commit() {
        connection.Cached("commit", "COMMIT").Run();
        open = false;
    }

private:
    SqliteConnection& connection;
    bool open = true;
};

const char* kStandardSchema[] = {
    R"(CREATE TABLE IF NOT EXISTS session_metric (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        device_model TEXT, operating_system TEXT, touch_support INTEGER,
        resolution_width INTEGER, resolution_height INTEGER, dpi REAL,
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
        updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP))",
    // session_token holds the token's digest, never the token.
    R"(CREATE TABLE IF NOT EXISTS sessions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        game_id INTEGER NOT NULL, install_id TEXT NOT NULL,
        user_id INTEGER, metric_id INTEGER REFERENCES session_metric(id),
        session_token TEXT NOT NULL UNIQUE, auth_type TEXT, gp_version_id INTEGER,
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
        updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
        data_marker INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE IF NOT EXISTS error_log (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        message TEXT, post_data TEXT,
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
        updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS packages (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        size INTEGER NOT NULL, session_id INTEGER NOT NULL REFERENCES sessions(id),
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
        updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS events (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        session_id INTEGER NOT NULL REFERENCES sessions(id),
        package_id INTEGER DEFAULT NULL REFERENCES packages(id),
        label TEXT NOT NULL, value TEXT DEFAULT NULL,
        client_time INTEGER NOT NULL, game_time REAL DEFAULT NULL,
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,
        updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        auth_type TEXT NOT NULL, email TEXT,
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS user_sessions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER NOT NULL REFERENCES users(id),
        token_digest TEXT NOT NULL UNIQUE,
        created_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP))",
    R"(CREATE TABLE IF NOT EXISTS unmapped_rows (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        session_id INTEGER NOT NULL REFERENCES sessions(id),
        client_time INTEGER, game_time REAL, received_at TEXT NOT NULL,
        game_id INTEGER, install_id TEXT,
        class_name TEXT NOT NULL, data TEXT NOT NULL,
        idempotency_key TEXT))",
    R"(CREATE TABLE IF NOT EXISTS idempotency_keys (
        idempotency_key TEXT PRIMARY KEY,
        table_name TEXT NOT NULL, insert_id INTEGER NOT NULL,
        session_id INTEGER, install_id TEXT, received_at TEXT NOT NULL,
        scope TEXT, request_digest TEXT))",
};

std::string ResearchInsertSql(const TableDefinition& table) {
    std::string names;
    std::string marks;
    auto add = [&](const std::string& name) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += SqliteConnection::QuoteIdentifier(name);
        marks += "?";
    };
    for (const auto& column : SchemaRegistry::ServiceColumns())
        if (column.name != "id") add(column.name);
    for (const auto& column : table.columns) add(column.name);
    for (const auto& column : SchemaRegistry::TrailingServiceColumns()) add(column.name);
    return "INSERT INTO " + SqliteConnection::QuoteIdentifier(table.tableName) + " (" + names + ") VALUES (" +
           marks + ")";
}

const char* TableOf(const SaveItem& item) {
    if (const auto* row = std::get_if<ResearchRow>(&item.row)) return row->table->tableName.c_str();
    if (std::holds_alternative<LabelledEventRow>(item.row)) return "events";
    return "unmapped_rows";
}

}  // namespace

SqlitePlatformStore::SqlitePlatformStore(const std::filesystem::path& file,
                                         std::shared_ptr<const SchemaRegistry> schema, Mode mode)
    : schema(std::move(schema)), mode(mode), connection(file, mode) {
    if (mode == Mode::ReadWrite) CreateSchema();
}

void SqlitePlatformStore::RequireWritable() const {
    if (mode != Mode::ReadWrite) throw StoreError("the database is open read-only");
}

void SqlitePlatformStore::CreateSchema() {
    // WAL lets the exporter read while the server writes; NORMAL syncs at checkpoints only, which
    // in WAL mode still never corrupts the file and loses at most the last commits on power loss.
    connection.Execute("PRAGMA journal_mode=WAL");
    connection.Execute("PRAGMA synchronous=NORMAL");
    connection.Execute("PRAGMA foreign_keys=ON");
    Transaction transaction(connection);
    for (const char* sql : kStandardSchema) connection.Execute(sql);
    // Keys stored by an older build have no scope or digest; they still count as duplicates.
    std::set<std::string> keyColumns;
    SqliteStatement info(connection.Handle(), "SELECT name FROM pragma_table_info('idempotency_keys')");
    while (info.Step()) keyColumns.insert(info.Text(0));
    for (const char* column : {"scope", "request_digest"})
        if (!keyColumns.count(column))
            connection.Execute(std::string("ALTER TABLE idempotency_keys ADD COLUMN ") + column + " TEXT");
    for (const auto& table : schema->Tables()) CreateResearchTable(table);
    transaction.Commit();
}

void SqlitePlatformStore::CreateResearchTable(const TableDefinition& table) {
    const std::string quotedTable = SqliteConnection::QuoteIdentifier(table.tableName);
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quotedTable + " (";
    sql += "\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, ";
    sql += "\"session_id\" INTEGER NOT NULL REFERENCES sessions(id), ";
    sql += "\"client_time\" INTEGER, \"game_time\" REAL, \"received_at\" TEXT NOT NULL, ";
    sql += "\"game_id\" INTEGER, \"install_id\" TEXT";
    for (const auto& column : table.columns)
        sql += ", " + SqliteConnection::QuoteIdentifier(column.name) + " " + SqlType(column.type);
    for (const auto& column : SchemaRegistry::TrailingServiceColumns())
        sql += ", " + SqliteConnection::QuoteIdentifier(column.name) + " " + SqlType(column.type);
    sql += ")";
    connection.Execute(sql);

    // A file made by an older build lacks columns declared since; add them (old rows read NULL).
    std::set<std::string> present;
    SqliteStatement info(connection.Handle(), "SELECT name FROM pragma_table_info(?)");
    info.Bind(1, table.tableName);
    while (info.Step()) present.insert(info.Text(0));
    std::vector<ColumnDefinition> wanted = table.columns;
    for (const auto& column : SchemaRegistry::TrailingServiceColumns()) wanted.push_back(column);
    for (const auto& column : wanted) {
        if (present.count(column.name)) continue;
        connection.Execute("ALTER TABLE " + quotedTable + " ADD COLUMN " +
                           SqliteConnection::QuoteIdentifier(column.name) + " " + SqlType(column.type));
    }
}

std::int64_t SqlitePlatformStore::InsertSession(const NewSession& session) {
    std::optional<std::int64_t> metricId;
    if (session.metric) {
        const MetricRecord& m = *session.metric;
        auto& insert = connection.Cached(
            "insert_metric",
            "INSERT INTO session_metric (device_model, operating_system, touch_support, resolution_width, "
            "resolution_height, dpi) VALUES (?, ?, ?, ?, ?, ?)");
        insert.Bind(1, m.deviceModel).Bind(2, m.operatingSystem);
        if (m.touchSupport) insert.Bind(3, std::int64_t{*m.touchSupport ? 1 : 0});
        insert.Bind(4, m.resolutionWidth).Bind(5, m.resolutionHeight);
        insert.Bind(6, m.dpi);
        insert.Run();
        metricId = connection.LastInsertId();
    }
    auto& insert = connection.Cached("insert_session",
                                     "INSERT INTO sessions (game_id, install_id, user_id, metric_id, "
                                     "session_token, auth_type, gp_version_id) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, session.gameId)
        .Bind(2, session.installId)
        .Bind(3, session.userId)
        .Bind(4, metricId)
        .Bind(5, session.tokenDigest)
        .Bind(6, session.authType)
        .Bind(7, session.gpVersionId);
    insert.Run();
    return connection.LastInsertId();
}

std::int64_t SqlitePlatformStore::OpenSession(const NewSession& session) {
    std::lock_guard lock(mutex);
    RequireWritable();
    Transaction transaction(connection);
    const std::int64_t id = InsertSession(session);
    transaction.Commit();
    return id;
}

std::optional<SessionRecord> SqlitePlatformStore::FindSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    auto& find =
        connection.Cached("find_session", "SELECT id, install_id FROM sessions WHERE session_token = ?");
    find.Bind(1, tokenDigest);
    std::optional<SessionRecord> record;
    if (find.Step()) record = SessionRecord{find.Integer(0), find.Text(1)};
    find.Reset();
    return record;
}

std::int64_t SqlitePlatformStore::InsertItem(const SaveRequest& request, const SaveItem& item,
                                             std::int64_t sessionId, std::optional<std::int64_t> packageId) {
    if (const auto* row = std::get_if<ResearchRow>(&item.row)) {
        const TableDefinition& table = *row->table;
        auto& insert = connection.Cached("insert:" + table.tableName, ResearchInsertSql(table));
        insert.Bind(1, sessionId).Bind(2, item.clientTime).Bind(3, item.gameTime);
        insert.Bind(4, request.receivedAt).Bind(5, request.gameId).Bind(6, request.installId);
        int index = 7;
        for (const auto& value : row->values) insert.Bind(index++, value);
        insert.Bind(index, row->extraJson);
        insert.Bind(index + 1, request.idempotencyKey);
        insert.Run();
    } else if (const auto* event = std::get_if<LabelledEventRow>(&item.row)) {
        auto& insert = connection.Cached(
            "insert_event",
            "INSERT INTO events (session_id, package_id, label, value, client_time, game_time) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        insert.Bind(1, sessionId).Bind(2, packageId).Bind(3, event->label).Bind(4, event->value);
        insert.Bind(5, item.clientTime).Bind(6, item.gameTime);
        insert.Run();
    } else {
        const auto& unmapped = std::get<UnmappedRow>(item.row);
        auto& insert =
            connection.Cached("insert_unmapped",
                              "INSERT INTO unmapped_rows (session_id, client_time, game_time, received_at, "
                              "game_id, install_id, "
                              "class_name, data, idempotency_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, sessionId).Bind(2, item.clientTime).Bind(3, item.gameTime).Bind(4, request.receivedAt);
        insert.Bind(5, request.gameId).Bind(6, request.installId).Bind(7, unmapped.className);
        insert.Bind(8, unmapped.dataJson).Bind(9, request.idempotencyKey);
        insert.Run();
    }
    return connection.LastInsertId();
}

SaveResult SqlitePlatformStore::Save(const SaveRequest& request) {
    std::lock_guard lock(mutex);
    RequireWritable();
    Transaction transaction(connection);
    SaveResult result;

    if (request.idempotencyKey) {
        auto& find = connection.Cached(
            "find_idempotency",
            "SELECT insert_id, session_id, install_id, scope, request_digest FROM idempotency_keys "
            "WHERE idempotency_key = ?");
        find.Bind(1, *request.idempotencyKey);
        if (find.Step()) {
            const bool sameSave = (find.IsNull(3) || find.Text(3) == request.idempotencyScope) &&
                                  (find.IsNull(4) || find.Text(4) == request.requestDigest);
            result.duplicate = sameSave;
            result.keyConflict = !sameSave;
            result.insertId = find.Integer(0);
            result.sessionId = find.Integer(1);
            result.installId = find.Text(2);
        }
        find.Reset();
        if (result.duplicate || result.keyConflict) return result;  // rolls back: nothing written
    }

    if (request.sessionId) {
        result.sessionId = *request.sessionId;
    } else if (request.newSession) {
        result.sessionId = InsertSession(*request.newSession);
    } else {
        throw StoreError("a save needs a session");
    }

    std::optional<std::int64_t> packageId;
    if (request.asPackage) {
        auto& insert =
            connection.Cached("insert_package", "INSERT INTO packages (size, session_id) VALUES (?, ?)");
        insert.Bind(1, static_cast<std::int64_t>(request.items.size())).Bind(2, result.sessionId);
        insert.Run();
        packageId = connection.LastInsertId();
    }
    std::string table = request.asPackage ? "packages" : "";
    for (const auto& item : request.items) {
        result.insertId = InsertItem(request, item, result.sessionId, packageId);
        if (!request.asPackage) table = TableOf(item);
    }
    if (packageId) result.insertId = *packageId;
    result.installId = request.installId;

    if (request.idempotencyKey) {
        auto& insert = connection.Cached(
            "insert_idempotency",
            "INSERT INTO idempotency_keys (idempotency_key, table_name, insert_id, session_id, install_id, "
            "received_at, scope, request_digest) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, *request.idempotencyKey).Bind(2, table).Bind(3, result.insertId);
        insert.Bind(4, result.sessionId).Bind(5, result.installId).Bind(6, request.receivedAt);
        insert.Bind(7, request.idempotencyScope).Bind(8, request.requestDigest);
        insert.Run();
    }
    transaction.Commit();
    return result;
}

std::int64_t SqlitePlatformStore::CreateAnonymousUser(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    RequireWritable();
    Transaction transaction(connection);
    connection.Cached("insert_anon_user", "INSERT INTO users (auth_type) VALUES ('anon')").Run();
    const std::int64_t userId = connection.LastInsertId();
    auto& insert = connection.Cached("insert_user_session",
                                     "INSERT INTO user_sessions (user_id, token_digest) VALUES (?, ?)");
    insert.Bind(1, userId).Bind(2, tokenDigest);
    insert.Run();
    transaction.Commit();
    return userId;
}

std::optional<std::int64_t> SqlitePlatformStore::FindUserBySessionToken(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    auto& find =
        connection.Cached("find_user_session", "SELECT user_id FROM user_sessions WHERE token_digest = ?");
    find.Bind(1, tokenDigest);
    std::optional<std::int64_t> userId;
    if (find.Step()) userId = find.Integer(0);
    find.Reset();
    return userId;
}

std::vector<std::string> SqlitePlatformStore::TableNames() {
    std::vector<std::string> names;
    SqliteStatement list(connection.Handle(),
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                         "ESCAPE '\\' ORDER BY name");
    while (list.Step()) names.push_back(list.Text(0));
    return names;
}

std::vector<TableSummary> SqlitePlatformStore::ListTables() {
    std::lock_guard lock(mutex);
    std::vector<TableSummary> tables;
    for (const auto& name : TableNames()) {
        SqliteStatement count(connection.Handle(),
                              "SELECT count(*) FROM " + SqliteConnection::QuoteIdentifier(name));
        count.Step();
        tables.push_back({name, count.Integer(0)});
    }
    return tables;
}

void SqlitePlatformStore::ExportTable(const std::string& name, CsvWriter& out) {
    std::lock_guard lock(mutex);
    const auto names = TableNames();
    // The name only picks one of the tables the file has; the text that reaches SQL is that table's own.
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) throw UnknownTableError("no table named \"" + name + "\" in the database");
    const std::string quoted = SqliteConnection::QuoteIdentifier(*found);
    std::unique_ptr<SqliteStatement> select;
    try {
        select = std::make_unique<SqliteStatement>(connection.Handle(),
                                                   "SELECT * FROM " + quoted + " ORDER BY rowid");
    } catch (const StoreError&) {
        select = std::make_unique<SqliteStatement>(connection.Handle(), "SELECT * FROM " + quoted);
    }
    std::vector<std::optional<std::string>> fields;
    for (int i = 0; i < select->ColumnCount(); ++i) fields.emplace_back(select->ColumnName(i));
    out.WriteRow(fields);
    while (select->Step()) {
        for (int i = 0; i < select->ColumnCount(); ++i)
            fields[static_cast<std::size_t>(i)] = select->AsText(i);
        out.WriteRow(fields);
    }
}

}  // namespace platform_server
