/*
 * Keeps game sessions, saved rows, users, consent records and game documents in one SQLite file.
 * Helpers such as InsertSession, InsertItem and TableNames take no lock and count on a caller that
 * holds the mutex, which also guards the cached statements and the connection's last insert id.
 * Work of several steps runs in a SqliteTransaction and takes effect at Commit; leaving early
 * rolls it back. A save goes from Save or SaveAll through SaveInTransaction, which checks the
 * idempotency key, settles the session and stores the items.
 */
#include "platform_server/SqlitePlatformStore.h"
#include "platform_server/SqliteTransaction.h"

#include "platform_server/CsvWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace platform_server {

namespace {

// Run from top to bottom whenever the store opens for writing, so each statement must be
// repeatable, and an index or trigger must follow its table. One entry is one statement. IF NOT
// EXISTS leaves an existing table as it is: a column added here reaches new files alone, and older
// files need it added separately, as CreateSchema does with AddMissingColumns.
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
    // A resent chunk is stored once: the first copy stays.
    R"(CREATE TABLE IF NOT EXISTS trace_chunks (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        session_id INTEGER NOT NULL REFERENCES sessions(id),
        trace TEXT NOT NULL, chunk INTEGER NOT NULL, last INTEGER NOT NULL,
        bytes INTEGER NOT NULL, crc32 TEXT NOT NULL, body TEXT NOT NULL, key_digest TEXT NOT NULL,
        client_time INTEGER NOT NULL, received_at TEXT,
        UNIQUE (session_id, trace, chunk)))",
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
    // Keys are digests of "email:..." or "address:...": a password typed into the e-mail field is
    // never kept.
    R"(CREATE TABLE IF NOT EXISTS login_failures (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        key_digest TEXT NOT NULL, at_unix INTEGER NOT NULL))",
    "CREATE INDEX IF NOT EXISTS login_failures_by_key ON login_failures (key_digest, at_unix)",
    R"(CREATE TABLE IF NOT EXISTS email_confirmations (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER NOT NULL REFERENCES users(id),
        token_digest TEXT NOT NULL UNIQUE,
        created_unix INTEGER NOT NULL, expires_unix INTEGER NOT NULL, used_unix INTEGER))",
    R"(CREATE TABLE IF NOT EXISTS consent_records (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER REFERENCES users(id), worker_id TEXT,
        form_type TEXT NOT NULL, game_version_id INTEGER NOT NULL, language TEXT NOT NULL,
        form_digest TEXT NOT NULL, boxes TEXT NOT NULL, required_checked INTEGER NOT NULL,
        received_at TEXT NOT NULL))",
    "CREATE INDEX IF NOT EXISTS consent_records_by_user ON consent_records (user_id, form_type, form_digest)",
    R"(CREATE INDEX IF NOT EXISTS consent_records_by_worker
        ON consent_records (worker_id, form_type, form_digest))",
    R"(CREATE TABLE IF NOT EXISTS game_documents (
        game_version_id INTEGER NOT NULL, kind TEXT NOT NULL, owner TEXT NOT NULL,
        custom_id TEXT NOT NULL, data TEXT NOT NULL, updated_at TEXT NOT NULL,
        PRIMARY KEY (game_version_id, kind, owner, custom_id)))",
    // Evidence is never edited: the database itself refuses to change or drop a record.
    R"(CREATE TRIGGER IF NOT EXISTS consent_records_no_update BEFORE UPDATE ON consent_records
        BEGIN SELECT RAISE(ABORT, 'consent records are append-only'); END)",
    R"(CREATE TRIGGER IF NOT EXISTS consent_records_no_delete BEFORE DELETE ON consent_records
        BEGIN SELECT RAISE(ABORT, 'consent records are append-only'); END)",
};

// Builds the INSERT for one research table with as many question marks as names. The order is the
// service columns without id, which SQLite assigns, then the table's own columns, then the
// trailing service columns. InsertItem binds by position and must follow the same order.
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

// Names the table that InsertItem writes this kind of item to; the two must agree, since
// SaveInTransaction records the name beside the idempotency key. The pointer for a research row
// belongs to its table definition and is valid as long as that lives.
const char* TableOf(const SaveItem& item) {
    if (const auto* row = std::get_if<ResearchRow>(&item.row)) return row->table->tableName.c_str();
    if (std::holds_alternative<LabelledEventRow>(item.row)) return "events";
    if (std::holds_alternative<TraceChunkRow>(item.row)) return "trace_chunks";
    return "unmapped_rows";
}

}  // namespace

// Opens the file and, in write mode, updates its schema before the first request. A read-only
// store creates nothing, so it needs a file that already has its tables.
SqlitePlatformStore::SqlitePlatformStore(const std::filesystem::path& file,
                                         std::shared_ptr<const SchemaRegistry> schema, Mode mode)
    : schema(std::move(schema)), mode(mode), connection(file, mode) {
    if (mode == Mode::ReadWrite) CreateSchema();
}

// Stops a write before any SQL runs. Writing methods call it after taking the lock and before they
// open a transaction.
void SqlitePlatformStore::RequireWritable() const {
    if (mode != Mode::ReadWrite) throw StoreError("the database is open read-only");
}

// Brings a new or older file to the present schema. The base tables come first, then the columns
// that older copies of them lack, then the index on users, and last one table for each definition
// in the schema registry.
void SqlitePlatformStore::CreateSchema() {
    // WAL lets the exporter read while the server writes; NORMAL syncs at checkpoints only, which
    // in WAL mode still never corrupts the file and loses at most the last commits on power loss.
    connection.Execute("PRAGMA journal_mode=WAL");
    connection.Execute("PRAGMA synchronous=NORMAL");
    connection.Execute("PRAGMA foreign_keys=ON");
    // SQLite can roll back schema changes too: if a step fails, the file keeps the schema it had.
    SqliteTransaction transaction(connection);
    for (const char* sql : kStandardSchema) connection.Execute(sql);
    // Keys stored by an older build have no scope or digest; they still count as duplicates.
    std::set<std::string> keyColumns;
    // CREATE TABLE IF NOT EXISTS does not alter an existing table, so the columns it really has
    // are read back from the file.
    SqliteStatement info(connection.Handle(), "SELECT name FROM pragma_table_info('idempotency_keys')");
    while (info.Step()) keyColumns.insert(info.Text(0));
    for (const char* column : {"scope", "request_digest"})
        if (!keyColumns.count(column))
            connection.Execute(std::string("ALTER TABLE idempotency_keys ADD COLUMN ") + column + " TEXT");
    // Accounts and expiring sessions came after the first files were made.
    AddMissingColumns(
        "users",
        {{"password_hash", "TEXT"}, {"email_confirmed_unix", "INTEGER"}, {"created_unix", "INTEGER"}});
    AddMissingColumns("user_sessions", {{"expires_unix", "INTEGER"}, {"revoked_unix", "INTEGER"}});
    // Allows one user per address. Users without an e-mail, such as the anonymous ones, fall
    // outside the index, so there can be many of them.
    connection.Execute(
        "CREATE UNIQUE INDEX IF NOT EXISTS users_by_email ON users (email) WHERE email IS NOT NULL");
    CreateAccountSchema();
    for (const auto& table : schema->Tables()) CreateResearchTable(table);
    transaction.Commit();
}

// Adds those of the given columns that the table lacks; SQLite would report an error for one that
// exists. Rows already stored read NULL in the new columns, so readers must allow for that, as
// FindUserSession does with expires_unix. The type goes into the SQL unquoted and has to come from
// the code.
void SqlitePlatformStore::AddMissingColumns(const std::string& table,
                                            const std::vector<std::pair<std::string, std::string>>& columns) {
    std::set<std::string> present;
    SqliteStatement info(connection.Handle(), "SELECT name FROM pragma_table_info(?)");
    info.Bind(1, table);
    while (info.Step()) present.insert(info.Text(0));
    for (const auto& [name, type] : columns)
        if (!present.count(name))
            connection.Execute("ALTER TABLE " + SqliteConnection::QuoteIdentifier(table) + " ADD COLUMN " +
                               SqliteConnection::QuoteIdentifier(name) + " " + type);
}

// Creates the table from its definition, or adds missing columns if it exists. The leading service
// columns are written out here, and their names must match SchemaRegistry::ServiceColumns, from
// which ResearchInsertSql takes them.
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
    // The definition's own columns and the trailing ones are compared with the file. A column that
    // is in the file but no longer defined stays, with its data.
    std::vector<ColumnDefinition> wanted = table.columns;
    for (const auto& column : SchemaRegistry::TrailingServiceColumns()) wanted.push_back(column);
    for (const auto& column : wanted) {
        if (present.count(column.name)) continue;
        connection.Execute("ALTER TABLE " + quotedTable + " ADD COLUMN " +
                           SqliteConnection::QuoteIdentifier(column.name) + " " + SqlType(column.type));
    }
}

// Adds a session row, and before it a metric row when the request carries one, and gives the
// session's id. The caller holds the lock and an open transaction, so both rows are kept or
// neither. The UNIQUE token column refuses a second session with the same digest.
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
        // Read at once, because the session insert below replaces the connection's last id.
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

// Opens a session outside a save; a save that brings a new session goes through the same
// InsertSession in its own transaction.
std::int64_t SqlitePlatformStore::OpenSession(const NewSession& session) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    const std::int64_t id = InsertSession(session);
    transaction.Commit();
    return id;
}

// Looks a session up by the digest of its token; an unknown digest gives an empty result. It needs
// no write access.
std::optional<SessionRecord> SqlitePlatformStore::FindSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    auto& find =
        connection.Cached("find_session", "SELECT id, install_id FROM sessions WHERE session_token = ?");
    find.Bind(1, tokenDigest);
    std::optional<SessionRecord> record;
    if (find.Step()) record = SessionRecord{find.Integer(0), find.Text(1)};
    // The values are copied into the record before this, since a reset statement has no row to
    // read. Resetting also ends the read, which would otherwise stay open with the cached
    // statement and hold back WAL checkpoints.
    find.Reset();
    return record;
}

// Picks the statement by the type held in item.row: research row, labelled event, trace chunk, or
// else an unmapped row. The caller holds the lock and the transaction. packageId matters to events
// alone; the other tables have no column for it.
std::int64_t SqlitePlatformStore::InsertItem(const SaveRequest& request, const SaveItem& item,
                                             std::int64_t sessionId, std::optional<std::int64_t> packageId) {
    if (const auto* row = std::get_if<ResearchRow>(&item.row)) {
        const TableDefinition& table = *row->table;
        // One statement is cached per table. The colon in the name keeps a table called event
        // apart from the fixed insert_event.
        auto& insert = connection.Cached("insert:" + table.tableName, ResearchInsertSql(table));
        insert.Bind(1, sessionId).Bind(2, item.clientTime).Bind(3, item.gameTime);
        insert.Bind(4, request.receivedAt).Bind(5, request.gameId).Bind(6, request.installId);
        // The six service columns take 1 to 6, so the table's own values start at 7. With three of
        // them they use 7, 8 and 9, and index ends at 10: extraJson goes to 10, the idempotency
        // key to 11, the user to 12 and the worker to 13. values must therefore hold one entry per
        // column of the table, in its order.
        int index = 7;
        for (const auto& value : row->values) insert.Bind(index++, value);
        insert.Bind(index, row->extraJson);
        insert.Bind(index + 1, request.idempotencyKey);
        insert.Bind(index + 2, request.userId);
        insert.Bind(index + 3, request.workerId);
        insert.Run();
    } else if (const auto* event = std::get_if<LabelledEventRow>(&item.row)) {
        auto& insert = connection.Cached(
            "insert_event",
            "INSERT INTO events (session_id, package_id, label, value, client_time, game_time) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        insert.Bind(1, sessionId).Bind(2, packageId).Bind(3, event->label).Bind(4, event->value);
        insert.Bind(5, item.clientTime).Bind(6, item.gameTime);
        insert.Run();
    } else if (const auto* chunk = std::get_if<TraceChunkRow>(&item.row)) {
        // The inner SELECT keeps a trace in one session: if a chunk with the same trace and key
        // digest is stored already, its session wins over the caller's. Say session 5 sent chunk 0
        // and session 9 sends chunk 1: it is filed under 5. If session 9 resends chunk 0, the row
        // collides with the one for session 5 and is skipped.
        auto& insert = connection.Cached(
            "insert_trace_chunk",
            "INSERT INTO trace_chunks (session_id, trace, chunk, last, bytes, crc32, body, key_digest, "
            "client_time, received_at) VALUES (COALESCE((SELECT session_id FROM trace_chunks WHERE trace = ? "
            "AND key_digest = ? ORDER BY id LIMIT 1), ?), ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (session_id, trace, chunk) DO NOTHING");
        // The trace and the key digest are each bound twice, first for the look-up and again as
        // column values.
        insert.Bind(1, chunk->trace).Bind(2, chunk->keyDigest).Bind(3, sessionId).Bind(4, chunk->trace);
        insert.Bind(5, chunk->chunk).Bind(6, static_cast<std::int64_t>(chunk->last ? 1 : 0));
        insert.Bind(7, static_cast<std::int64_t>(chunk->text.size())).Bind(8, chunk->crc32);
        insert.Bind(9, chunk->text).Bind(10, chunk->keyDigest).Bind(11, item.clientTime);
        insert.Bind(12, request.receivedAt);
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

// Saves one request in a transaction of its own. An exception leaves before Commit, so a save is
// stored whole or not at all.
SaveResult SqlitePlatformStore::Save(const SaveRequest& request) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    SaveResult result = SaveInTransaction(request);
    // A duplicate or a reused key wrote nothing; rolling back ends the transaction as well.
    if (!result.duplicate && !result.keyConflict) transaction.Commit();
    return result;
}

// Saves a batch in one transaction: if one request throws, none of the batch is stored. Duplicates
// and reused keys do not throw; they are marked in their result while the others are committed. A
// key repeated within the batch is noticed too, because the second look-up sees the first one's
// uncommitted row on the same connection. Results come in the order of the requests.
std::vector<SaveResult> SqlitePlatformStore::SaveAll(const std::vector<SaveRequest>& requests) {
    std::lock_guard lock(mutex);
    RequireWritable();
    std::vector<SaveResult> results;
    results.reserve(requests.size());
    SqliteTransaction transaction(connection);
    for (const auto& request : requests) results.push_back(SaveInTransaction(request));
    transaction.Commit();
    return results;
}

// Does one save inside the caller's transaction, in a fixed order: the idempotency key, the
// session, an optional package, the items, and last the record of the key.
SaveResult SqlitePlatformStore::SaveInTransaction(const SaveRequest& request) {
    SaveResult result;

    if (request.idempotencyKey) {
        auto& find = connection.Cached(
            "find_idempotency",
            "SELECT insert_id, session_id, install_id, scope, request_digest FROM idempotency_keys "
            "WHERE idempotency_key = ?");
        find.Bind(1, *request.idempotencyKey);
        if (find.Step()) {
            // NULL in the stored scope or digest matches any request. Otherwise both must be
            // equal: the same key with the same scope but another digest gives keyConflict, not
            // duplicate.
            const bool sameSave = (find.IsNull(3) || find.Text(3) == request.idempotencyScope) &&
                                  (find.IsNull(4) || find.Text(4) == request.requestDigest);
            result.duplicate = sameSave;
            result.keyConflict = !sameSave;
            // In both cases these are the ids of the earlier save, which lets a duplicate be
            // answered like the original.
            result.insertId = find.Integer(0);
            result.sessionId = find.Integer(1);
            result.installId = find.Text(2);
        }
        find.Reset();
        if (result.duplicate || result.keyConflict) return result;  // nothing written
    }

    // An existing session takes precedence over a new one. A request with neither is refused
    // before it has written anything.
    if (request.sessionId) {
        result.sessionId = *request.sessionId;
    } else if (request.newSession) {
        result.sessionId = InsertSession(*request.newSession);
    } else {
        throw StoreError("a save needs a session");
    }

    std::optional<std::int64_t> packageId;
    // The package row comes first because events refer to its id. Its size is the number of items,
    // not of bytes.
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
    // A package answers with its own id: for one with three events that is the packages row, not
    // the third event.
    if (packageId) result.insertId = *packageId;
    result.installId = request.installId;

    // Written in the same transaction as the rows, so the key and its save are kept or lost
    // together. After a rollback the key is free for another try.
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
    return result;
}

// Adds a login for an existing user; the foreign key refuses an unknown userId. Callers hold the
// lock and a transaction.
void SqlitePlatformStore::InsertUserSession(std::int64_t userId, const std::string& tokenDigest,
                                            std::int64_t expiresUnix) {
    auto& insert =
        connection.Cached("insert_user_session",
                          "INSERT INTO user_sessions (user_id, token_digest, expires_unix) VALUES (?, ?, ?)");
    insert.Bind(1, userId).Bind(2, tokenDigest).Bind(3, expiresUnix);
    insert.Run();
}

// Creates a user without e-mail or password together with a first login, so a failure of the
// second insert does not leave a user whom no token leads to.
std::int64_t SqlitePlatformStore::CreateAnonymousUser(const std::string& tokenDigest,
                                                      std::int64_t expiresUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    connection.Cached("insert_anon_user", "INSERT INTO users (auth_type) VALUES ('anon')").Run();
    const std::int64_t userId = connection.LastInsertId();
    InsertUserSession(userId, tokenDigest, expiresUnix);
    transaction.Commit();
    return userId;
}

// Adds a further login for a user and leaves the earlier ones as they are.
void SqlitePlatformStore::OpenUserSession(std::int64_t userId, const std::string& tokenDigest,
                                          std::int64_t expiresUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    InsertUserSession(userId, tokenDigest, expiresUnix);
    transaction.Commit();
}

// Reports what is stored without judging it: expired and revoked logins come back as well, with
// their state in the record. expiresUnix stays unset when the column is NULL, as in rows older
// than the column.
std::optional<UserSessionRecord> SqlitePlatformStore::FindUserSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    auto& find = connection.Cached(
        "find_user_session",
        "SELECT user_id, expires_unix, revoked_unix FROM user_sessions WHERE token_digest = ?");
    find.Bind(1, tokenDigest);
    std::optional<UserSessionRecord> record;
    if (find.Step()) {
        record.emplace();
        record->userId = find.Integer(0);
        if (!find.IsNull(1)) record->expiresUnix = find.Integer(1);
        record->revoked = !find.IsNull(2);
    }
    find.Reset();
    return record;
}

// Gives the user of a login that may still be used. The expiry second itself is too late: with
// expiresUnix 1000 the login works at 999 and fails at 1000. A login without expiry lasts until it
// is revoked. FindUserSession takes the lock, so this method does not.
std::optional<std::int64_t> SqlitePlatformStore::FindUserBySessionToken(const std::string& tokenDigest,
                                                                        std::int64_t nowUnix) {
    const auto record = FindUserSession(tokenDigest);
    if (!record || record->revoked || (record->expiresUnix && *record->expiresUnix <= nowUnix))
        return std::nullopt;
    return record->userId;
}

// Marks the login instead of deleting it. The condition on NULL keeps the time of the first
// revocation, so a second call changes no row and gives false, as does an unknown token.
bool SqlitePlatformStore::RevokeUserSession(const std::string& tokenDigest, std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    auto& update = connection.Cached(
        "revoke_user_session",
        "UPDATE user_sessions SET revoked_unix = ? WHERE token_digest = ? AND revoked_unix IS NULL");
    update.Bind(1, nowUnix).Bind(2, tokenDigest);
    update.Run();
    // The count belongs to the latest write on this connection; the mutex keeps another thread's
    // write from coming in between.
    return sqlite3_changes(connection.Handle()) > 0;
}

// Creates an e-mail account, or gives an empty result when the address is in use. The search
// covers users of any auth_type, as the unique index does. Addresses are compared byte by byte, so
// callers have to settle on one spelling beforehand, for instance of upper and lower case.
std::optional<std::int64_t> SqlitePlatformStore::CreateAccount(const std::string& email,
                                                               const std::string& passwordHash,
                                                               bool confirmed, std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    auto& find = connection.Cached("find_account_id", "SELECT id FROM users WHERE email = ?");
    find.Bind(1, email);
    const bool taken = find.Step();
    find.Reset();
    if (taken) return std::nullopt;
    auto& insert = connection.Cached(
        "insert_account",
        "INSERT INTO users (auth_type, email, password_hash, email_confirmed_unix, created_unix) "
        "VALUES ('wp', ?, ?, ?, ?)");
    insert.Bind(1, email).Bind(2, passwordHash);
    // NULL means not confirmed; an account confirmed from the start gets the time of its creation.
    insert.Bind(3, confirmed ? std::optional<std::int64_t>(nowUnix) : std::nullopt).Bind(4, nowUnix);
    insert.Run();
    const std::int64_t id = connection.LastInsertId();
    transaction.Commit();
    return id;
}

namespace {

// ReadAccount reads by position, so the order here and there must match. The text ends in a space
// because callers append their WHERE. Users without a creation time read as 0.
const char* kAccountColumns =
    "SELECT id, email, password_hash, email_confirmed_unix IS NOT NULL, coalesce(created_unix, 0) FROM "
    "users ";

// Turns the current row into an account; the caller must have stepped onto a row. confirmed comes
// from the IS NOT NULL expression, which yields 1 or 0.
AccountRecord ReadAccount(const SqliteStatement& row) {
    AccountRecord account;
    account.id = row.Integer(0);
    account.email = row.Text(1);
    account.passwordHash = row.IsNull(2) ? "" : row.Text(2);
    account.confirmed = row.Integer(3) != 0;
    account.createdUnix = row.Integer(4);
    return account;
}

}  // namespace

// Finds an account of type wp by its exact address; other kinds of user are not returned even if
// they have that address.
std::optional<AccountRecord> SqlitePlatformStore::FindAccount(const std::string& email) {
    std::lock_guard lock(mutex);
    auto& find = connection.Cached("find_account",
                                   std::string(kAccountColumns) + "WHERE email = ? AND auth_type = 'wp'");
    find.Bind(1, email);
    std::optional<AccountRecord> account;
    if (find.Step()) account = ReadAccount(find);
    find.Reset();
    return account;
}

// Lists the accounts in the order they were created, as ids from AUTOINCREMENT rise.
std::vector<AccountRecord> SqlitePlatformStore::ListAccounts() {
    std::lock_guard lock(mutex);
    SqliteStatement list(connection.Handle(),
                         std::string(kAccountColumns) + "WHERE auth_type = 'wp' ORDER BY id");
    std::vector<AccountRecord> accounts;
    while (list.Step()) accounts.push_back(ReadAccount(list));
    return accounts;
}

// Confirms an address directly, without a mailed token. An address confirmed earlier keeps its
// first time but still counts as changed, since SQLite counts matched rows; false therefore means
// that no such account exists.
bool SqlitePlatformStore::ConfirmEmail(const std::string& email, std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    auto& update = connection.Cached("confirm_email",
                                     "UPDATE users SET email_confirmed_unix = coalesce(email_confirmed_unix, "
                                     "?) WHERE email = ? AND auth_type = 'wp'");
    update.Bind(1, nowUnix).Bind(2, email);
    update.Run();
    return sqlite3_changes(connection.Handle()) > 0;
}

// Counts recent failures for each key and, if all are under the limit, records this attempt as a
// failure in advance. ForgiveLoginAttempt takes the record back; otherwise it stays and counts.
// Attempts running side by side thus see one another. With limit 5, a key with 4 failures may try
// once more, and the next attempt finds 5 and is refused.
LoginAttempt SqlitePlatformStore::BeginLoginAttempt(const std::vector<std::string>& keyDigests,
                                                    std::int64_t sinceUnix, std::int64_t limit,
                                                    std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    // One immediate transaction: the count and the pending rows are one step for every process
    // that shares the file.
    SqliteTransaction transaction(connection);
    // Removes old rows of all keys, not just the given ones, so callers must agree on one window.
    // The two conditions fit together: a row exactly at sinceUnix is deleted here and would not be
    // counted below.
    connection.Cached("prune_login_failures", "DELETE FROM login_failures WHERE at_unix <= ?")
        .Bind(1, sinceUnix)
        .Run();
    LoginAttempt attempt;
    attempt.allowed = true;
    auto& count = connection.Cached(
        "count_login_failures", "SELECT count(*) FROM login_failures WHERE key_digest = ? AND at_unix > ?");
    for (const auto& key : keyDigests) {
        count.Bind(1, key).Bind(2, sinceUnix);
        count.Step();
        attempt.failureCounts.push_back(count.Integer(0));
        count.Reset();
        // The loop runs on after a refusal, so failureCounts has one count per key in the order
        // given.
        if (attempt.failureCounts.back() >= limit) attempt.allowed = false;
    }
    // A refused attempt adds no row, so trying on while locked out does not prolong the wait.
    if (attempt.allowed) {
        auto& insert = connection.Cached("insert_login_failure",
                                         "INSERT INTO login_failures (key_digest, at_unix) VALUES (?, ?)");
        for (const auto& key : keyDigests) {
            insert.Bind(1, key).Bind(2, nowUnix);
            insert.Run();
            attempt.pendingIds.push_back(connection.LastInsertId());
        }
    }
    transaction.Commit();
    return attempt;
}

// Takes back the rows BeginLoginAttempt wrote for this attempt, then drops all failures of one
// key. With an e-mail key as the cleared one, an address key loses just this attempt's row and
// keeps its older failures. Rows pruned meanwhile are simply not found.
void SqlitePlatformStore::ForgiveLoginAttempt(const LoginAttempt& attempt,
                                              const std::string& clearedKeyDigest) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    auto& remove = connection.Cached("delete_login_failure", "DELETE FROM login_failures WHERE id = ?");
    for (const auto id : attempt.pendingIds) {
        remove.Bind(1, id);
        remove.Run();
    }
    connection.Cached("clear_login_failures", "DELETE FROM login_failures WHERE key_digest = ?")
        .Bind(1, clearedKeyDigest)
        .Run();
    transaction.Commit();
}

// Stores the digest of a token for UseEmailConfirmation to redeem. A single INSERT is atomic by
// itself, so no transaction is opened. Earlier tokens of the user stay as they are.
void SqlitePlatformStore::StoreEmailConfirmation(std::int64_t userId, const std::string& tokenDigest,
                                                 std::int64_t nowUnix, std::int64_t expiresUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    auto& insert = connection.Cached("insert_email_confirmation",
                                     "INSERT INTO email_confirmations (user_id, token_digest, created_unix, "
                                     "expires_unix) VALUES (?, ?, ?, ?)");
    insert.Bind(1, userId).Bind(2, tokenDigest).Bind(3, nowUnix).Bind(4, expiresUnix);
    insert.Run();
}

// Adds the records together or not at all. Since stored records cannot change, a changed answer
// has to be a further record, and HasConsented goes by the newest.
void SqlitePlatformStore::AppendConsentRecords(const std::vector<ConsentRecord>& records) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    auto& insert = connection.Cached(
        "insert_consent_record",
        "INSERT INTO consent_records (user_id, worker_id, form_type, game_version_id, language, form_digest, "
        "boxes, required_checked, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ConsentRecord& record : records) {
        insert.Bind(1, record.userId)
            .Bind(2, record.workerId)
            .Bind(3, record.formType)
            .Bind(4, record.gameVersionId)
            .Bind(5, record.language)
            .Bind(6, record.formDigest)
            .Bind(7, record.boxesJson)
            .Bind(8, std::int64_t{record.requiredChecked ? 1 : 0})
            .Bind(9, record.receivedAt);
        insert.Run();
    }
    transaction.Commit();
}

// Asks whether the newest record for this person, form type and form digest has required_checked
// set. A 1 in record 4 followed by a 0 in record 9 gives false, and so does no record at all.
// Consent to a form with another digest does not count. A user id takes precedence, and the worker
// id is then ignored.
bool SqlitePlatformStore::HasConsented(const std::optional<std::int64_t>& userId,
                                       const std::optional<std::string>& workerId,
                                       const std::string& formType, const std::string& formDigest) {
    std::lock_guard lock(mutex);
    auto& latest = userId
                       ? connection.Cached("latest_consent_of_user",
                                           "SELECT required_checked FROM consent_records WHERE user_id = ? "
                                           "AND form_type = ? AND form_digest = ? ORDER BY id DESC LIMIT 1")
                       : connection.Cached("latest_consent_of_worker",
                                           "SELECT required_checked FROM consent_records WHERE worker_id = ? "
                                           "AND form_type = ? AND form_digest = ? ORDER BY id DESC LIMIT 1");
    if (userId)
        latest.Bind(1, *userId);
    else
        latest.Bind(1, workerId.value_or(""));
    latest.Bind(2, formType).Bind(3, formDigest);
    const bool consented = latest.Step() && latest.Integer(0) == 1;
    latest.Reset();
    return consented;
}

// Redeems a token: marks it used, confirms the user's address and gives that address. An unknown,
// used or expired token gives an empty result and changes nothing.
std::optional<std::string> SqlitePlatformStore::UseEmailConfirmation(const std::string& tokenDigest,
                                                                     std::int64_t nowUnix) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    // Test and marking are one UPDATE, so a token cannot be redeemed twice; RETURNING hands over
    // the user without a second look-up. A token whose expires_unix equals nowUnix has already
    // expired.
    auto& use = connection.Cached("use_email_confirmation",
                                  "UPDATE email_confirmations SET used_unix = ? WHERE token_digest = ? AND "
                                  "used_unix IS NULL AND expires_unix > ? "
                                  "RETURNING user_id");
    use.Bind(1, nowUnix).Bind(2, tokenDigest).Bind(3, nowUnix);
    std::optional<std::int64_t> userId;
    if (use.Step()) userId = use.Integer(0);
    // SQLite refuses to commit while a writing statement is unfinished, and with RETURNING it
    // still counts as running after its first row.
    use.Reset();
    if (!userId) return std::nullopt;
    connection
        .Cached("confirm_user",
                "UPDATE users SET email_confirmed_unix = coalesce(email_confirmed_unix, ?) WHERE id = ?")
        .Bind(1, nowUnix)
        .Bind(2, *userId)
        .Run();
    auto& email = connection.Cached("email_of_user", "SELECT email FROM users WHERE id = ?");
    email.Bind(1, *userId);
    std::optional<std::string> address;
    if (email.Step() && !email.IsNull(0)) address = email.Text(0);
    email.Reset();
    transaction.Commit();
    return address;
}

// Finds the document whose four key parts all match; they form the table's primary key, so there
// is at most one.
std::optional<std::string> SqlitePlatformStore::ReadGameDocument(const GameDocumentKey& key) {
    std::lock_guard lock(mutex);
    auto& read = connection.Cached("read_game_document",
                                   "SELECT data FROM game_documents WHERE game_version_id = ? AND kind = ? "
                                   "AND owner = ? AND custom_id = ?");
    read.Bind(1, key.gameVersionId).Bind(2, key.kind).Bind(3, key.owner).Bind(4, key.customId);
    std::optional<std::string> data;
    if (read.Step()) data = read.Text(0);
    read.Reset();
    return data;
}

// Inserts the document or, if its key exists, replaces data and time as a whole; nothing is merged
// with the older JSON.
void SqlitePlatformStore::WriteGameDocument(const GameDocumentKey& key, const std::string& json,
                                            const std::string& receivedAt) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    connection
        .Cached("write_game_document",
                "INSERT INTO game_documents (game_version_id, kind, owner, custom_id, data, updated_at) "
                "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (game_version_id, kind, owner, custom_id) "
                "DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at")
        .Bind(1, key.gameVersionId)
        .Bind(2, key.kind)
        .Bind(3, key.owner)
        .Bind(4, key.customId)
        .Bind(5, json)
        .Bind(6, receivedAt)
        .Run();
    transaction.Commit();
}

// Deletes all documents of one owner and kind in a game version, whatever their custom_id, and
// gives their number; 0 is no error.
std::int64_t SqlitePlatformStore::DeleteGameDocuments(std::int64_t gameVersionId, const std::string& kind,
                                                      const std::string& owner) {
    std::lock_guard lock(mutex);
    RequireWritable();
    SqliteTransaction transaction(connection);
    connection
        .Cached("delete_game_documents",
                "DELETE FROM game_documents WHERE game_version_id = ? AND kind = ? AND owner = ?")
        .Bind(1, gameVersionId)
        .Bind(2, kind)
        .Bind(3, owner)
        .Run();
    const std::int64_t deleted = sqlite3_changes64(connection.Handle());
    transaction.Commit();
    return deleted;
}

// Lists the file's own tables, without SQLite's internal ones such as sqlite_sequence. The
// underscore is a wildcard in LIKE and is escaped, otherwise a table called sqlitedata would be
// left out as well. The caller holds the lock.
std::vector<std::string> SqlitePlatformStore::TableNames() {
    std::vector<std::string> names;
    SqliteStatement list(connection.Handle(),
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                         "ESCAPE '\\' ORDER BY name");
    while (list.Step()) names.push_back(list.Text(0));
    return names;
}

// Counts the rows table by table. A table name cannot be a bound parameter, so it is quoted into a
// statement of its own.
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

// Writes a header row with the column names, then the rows one at a time, so the table is not
// collected in memory here. The mutex is held to the end: other calls on this store wait while a
// large table is exported.
void SqlitePlatformStore::ExportTable(const std::string& name, CsvWriter& out) {
    std::lock_guard lock(mutex);
    const auto names = TableNames();
    // The name only picks one of the tables the file has; the text that reaches SQL is that table's own.
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) throw UnknownTableError("no table named \"" + name + "\" in the database");
    const std::string quoted = SqliteConnection::QuoteIdentifier(*found);
    std::unique_ptr<SqliteStatement> select;
    // The second condition is needed because a join on a table the file lacks would already fail
    // when it is prepared.
    if (name == "consent_records" &&
        std::find(names.begin(), names.end(), "user_tombstones") != names.end()) {
        // The records stay as they were stored; a deleted account's answers show its tombstone id.
        select = std::make_unique<SqliteStatement>(
            connection.Handle(),
            "SELECT c.id, coalesce(t.tombstone_id, c.user_id) AS user_id, c.worker_id, c.form_type, "
            "c.game_version_id, c.language, c.form_digest, c.boxes, c.required_checked, c.received_at "
            "FROM consent_records c LEFT JOIN user_tombstones t ON t.user_id = c.user_id ORDER BY c.id");
    } else {
        // A table made WITHOUT ROWID has no rowid to sort by, and preparing the query then fails;
        // the plain query takes its place and promises no order.
        try {
            select = std::make_unique<SqliteStatement>(connection.Handle(),
                                                       "SELECT * FROM " + quoted + " ORDER BY rowid");
        } catch (const StoreError&) {
            select = std::make_unique<SqliteStatement>(connection.Handle(), "SELECT * FROM " + quoted);
        }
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

// Reads a table as text, narrowed by session, columns and number of rows. An unknown table throws,
// while a session or column choice that the table cannot serve gives an empty result.
TableRows SqlitePlatformStore::ReadRows(const std::string& name, const RowSelection& selection) {
    std::lock_guard lock(mutex);
    const auto names = TableNames();
    // As in ExportTable: the name picks a table, and only the table's own name reaches SQL.
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) throw UnknownTableError("no table named \"" + name + "\" in the database");
    const std::string quoted = SqliteConnection::QuoteIdentifier(*found);
    std::set<std::string> columns;
    {
        SqliteStatement info(connection.Handle(), "SELECT name FROM pragma_table_info(?)");
        info.Bind(1, *found);
        while (info.Step()) columns.insert(info.Text(0));
    }
    TableRows result;
    // Dropping the filter would give other sessions' rows, so a table without session_id yields
    // nothing.
    if (selection.sessionId && !columns.count("session_id")) return result;
    // A table without an id is in its first column's order.
    const std::string order = columns.count("id") ? "\"id\"" : "1";
    std::string picked;
    // Names the table lacks are dropped, and the rest keep the order asked for. The text for the
    // SQL comes from the table's own column list.
    for (const std::string& column : selection.columns)
        if (columns.count(column))
            picked += (picked.empty() ? "" : ", ") + SqliteConnection::QuoteIdentifier(*columns.find(column));
    // An empty picked means all columns below, which would be wrong when columns were asked for
    // and none of them exists.
    if (!selection.columns.empty() && picked.empty()) return result;
    std::string sql = "SELECT " + (picked.empty() ? std::string("*") : picked) + " FROM " + quoted;
    if (selection.sessionId) sql += " WHERE \"session_id\" = ?";
    // With ids 1 to 5 and newest 2, this reads 5 and 4, and the reversal at the end returns 4 and
    // 5. The 1 used for a table without an id means the first column of the result, so it follows
    // the selection.
    sql += " ORDER BY " + order + (selection.newest > 0 ? " DESC LIMIT ?" : "");
    SqliteStatement select(connection.Handle(), sql);
    // Parameters are numbered as they appear in the SQL: the session first if there is one, then
    // the limit, which is therefore 1 or 2.
    int index = 1;
    if (selection.sessionId) select.Bind(index++, *selection.sessionId);
    if (selection.newest > 0) select.Bind(index++, selection.newest);
    for (int i = 0; i < select.ColumnCount(); ++i) result.columns.push_back(select.ColumnName(i));
    while (select.Step()) {
        auto& row = result.rows.emplace_back();
        for (int i = 0; i < select.ColumnCount(); ++i) row.push_back(select.AsText(i));
    }
    // The newest were read newest first.
    if (selection.newest > 0) std::reverse(result.rows.begin(), result.rows.end());
    return result;
}

}  // namespace platform_server
