/*
 * Runs a real server on a loopback port for the length of one test and removes its files
 * afterwards. The constructor makes a temporary folder, starts the server on a database inside it
 * and points a client at the address it got. Requests go through that client with the general key
 * filled in, while stored data is read back over a separate read-only SQLite connection. Building
 * and tearing down both depend on order: the client needs the started server, and the folder goes
 * last.
 */
#include "tests/platform_server/InProcessServer.h"

#include "platform_server/ServerLog.h"

#include <sqlite3.h>

#include <stdexcept>

namespace platform_server_test {

namespace {

// A caller's own key wins even when its value is empty. The name is compared exactly, so callers
// must spell it in lower case to replace the default.
void AddKey(test_support::HttpFields& headers) {
    for (const auto& [name, value] : headers)
        if (name == "api-key") return;
    headers.emplace_back("api-key", InProcessServer::kApiKey);
}

}  // namespace

InProcessServer::InProcessServer(const std::function<void(platform_server::ServerConfig&)>& adjust) {
    platform_server::ServerLog::SetQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-server-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the buffer must be writable and holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    directory = pattern;

    platform_server::ServerConfig config;
    config.apiKey = kApiKey;
    config.pointsApiKey = kPointsKey;
    config.dbPath = (directory / "platform.db").string();
    // Port 0 lets the system pick a free port, so test processes can run side by side.
    config.port = 0;
    config.logRequests = false;
    // Runs after the defaults, so a test can override them, and before the server is built from
    // them. DatabasePath() stays fixed at "platform.db" in the folder, so Query expects dbPath to
    // be left alone.
    if (adjust) adjust(config);
    server = std::make_unique<platform_server::PlatformServer>(config);
    server->Start();
    // The address is known only once the server has bound its port.
    client = std::make_unique<test_support::HttpTestClient>(server->BaseUrl());
}

InProcessServer::~InProcessServer() {
    // Client first, then server, so nothing uses the database when its folder is deleted. A failed
    // removal lands in the error code and does not throw out of the destructor.
    client.reset();
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

test_support::HttpReply InProcessServer::PostJson(const std::string& path, const nlohmann::json& body,
                                                  test_support::HttpFields headers) {
    AddKey(headers);
    return client->PostJson(path, body, headers);
}

test_support::HttpReply InProcessServer::PostForm(const std::string& path,
                                                  const test_support::HttpFields& fields,
                                                  test_support::HttpFields headers) {
    AddKey(headers);
    return client->PostForm(path, fields, headers);
}

std::string InProcessServer::NewSessionToken() {
    // "metric_data" is text that itself holds JSON. Its values are checked again where tests read
    // session_metric.
    const auto reply = PostJson("/trelis/generateSession",
                                {{"game_id", std::to_string(kGameId)},
                                 {"install_id", "install-1"},
                                 {"metric_data", R"({"device_model":"desk","operating_system":"Linux",)"
                                                 R"("touch_support":false,"resolution_width":1280,)"
                                                 R"("resolution_height":720,"dpi":96.0})"},
                                 {"mturk_token", ""},
                                 {"auth_token", ""},
                                 {"anon_token", ""},
                                 {"gp_version_id", "0"},
                                 {"trelis_version", "1"}});
    const auto json = reply.Json();
    // A reply without "status" counts as a failure, and the exception ends the test before it can
    // go on with a useless token.
    if (reply.status != 200 || json.value("status", "") != "success")
        throw std::runtime_error("no session token: " + reply.body);
    return json.at("token").get<std::string>();
}

nlohmann::json InProcessServer::Envelope(const std::string& className, const nlohmann::json& row,
                                         const std::string& token) {
    // Tests that read rows back expect these very values, such as 12.5 for game_time, so changing
    // one here changes what they must look for.
    return nlohmann::ordered_json{
        {"table_name", className},
        {"data", row},
        {"client_time", 1766400000123},
        {"game_time", 12.5},
        {"overwrite_existing", false},
        {"gp_version_id", ""},
        {"game_id", std::to_string(kGameId)},
        {"install_id", "install-1"},
        {"session_token", token},
        {"mturk_token", ""},
        {"auth_token", ""},
        {"anon_token", ""},
        {"metric_data", "{}"},
        {"trelis_version", "1"},
    };
}

std::vector<Row> InProcessServer::Query(const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it has to be closed as well.
        sqlite3_close(db);
        throw std::runtime_error("cannot open the test database");
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("bad test query: " + message);
    }
    std::vector<Row> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // Values are read as text whatever their type: a real 96 comes back as "96.0". NULL
            // gives a null pointer and becomes nullopt, which keeps it apart from an empty text.
            const auto* text = sqlite3_column_text(statement, i);
            row.push_back(text ? std::optional<std::string>(reinterpret_cast<const char*>(text))
                               : std::nullopt);
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

std::int64_t InProcessServer::Count(const std::string& table) {
    // count(*) yields one row with one non-null value even for an empty table, so both at(0) calls
    // and the dereference hold.
    return std::stoll(*Query("SELECT count(*) FROM \"" + table + "\"").at(0).at(0));
}

std::map<std::string, std::int64_t> InProcessServer::Counts() {
    std::map<std::string, std::int64_t> counts;
    for (const auto& table : server->Store().ListTables()) counts[table.name] = table.rows;
    return counts;
}

}  // namespace platform_server_test
