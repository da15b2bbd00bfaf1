/*
 * Sets up a complete server for one test and tears it down again, with helpers to send requests
 * and read back what was stored. The constructor makes the store, the server and the client in
 * that order, since each needs a value from the one before, and the destructor undoes them in
 * reverse. Requests go over HTTP through the client, while Query and Count read through the test's
 * own store object. A token from NewSessionToken goes into Envelope, whose result is the body for
 * a save request.
 */
#include "tests/platform_server/InProcessServer.h"

#include "platform_server/ServerLog.h"

#include <stdexcept>

namespace platform_server_test {

namespace {

// Leaves the fields alone if one is named exactly "api-key", so a test can send a different key.
// The comparison is case-sensitive: "Api-Key" would not count, and the general key would be added
// beside it.
void AddKey(test_support::HttpFields& headers) {
    for (const auto& [name, value] : headers)
        if (name == "api-key") return;
    headers.emplace_back("api-key", InProcessServer::kApiKey);
}

}  // namespace

InProcessServer::InProcessServer(const std::function<void(platform_server::ServerConfig&)>& adjust,
                                 std::shared_ptr<const platform_server::SchemaRegistry> schema) {
    platform_server::ServerLog::SetQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-server-test-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the six X characters in place, so pattern holds
    // the real name only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    directory = pattern;

    platform_server::ServerConfig config;
    config.apiKey = kApiKey;
    config.pointsApiKey = kPointsKey;
    store = std::make_unique<test_support::TestStore>(directory / "platform.db");
    config.dbPath = store->Location();
    // Mails go beside the database file by default; a database server has no such place.
    if (test_support::TestStore::Postgres()) config.mailDir = (directory / "platform-mail").string();
    // Port 0 lets the system pick a free port, so the client can be made only after Start(), when
    // the address is known.
    config.port = 0;
    config.logRequests = false;
    // Runs after the defaults so that a test can override them. Changing dbPath here does not move
    // store, which Query and Count keep reading.
    if (adjust) adjust(config);
    server = schema ? std::make_unique<platform_server::PlatformServer>(config, std::move(schema), nullptr)
                    : std::make_unique<platform_server::PlatformServer>(config);
    server->Start();
    client = std::make_unique<test_support::HttpTestClient>(server->BaseUrl());
}

InProcessServer::~InProcessServer() {
    // The server goes before the store it works on, and the folder goes last because the database
    // file may lie in it. The error_code overload keeps a failed delete from throwing out of the
    // destructor.
    client.reset();
    server.reset();
    store.reset();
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
    // A missing "status" reads as "" and counts as failure too. Throwing with the body stops the
    // test at the cause.
    if (reply.status != 200 || json.value("status", "") != "success")
        throw std::runtime_error("no session token: " + reply.body);
    return json.at("token").get<std::string>();
}

// The game and install ids match those NewSessionToken sends, so its token fits this envelope.
// "metric_data" is a string holding JSON text, not a nested object.
nlohmann::json InProcessServer::Envelope(const std::string& className, const nlohmann::json& row,
                                         const std::string& token) {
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
    return store->Query(sql);
}

std::int64_t InProcessServer::Count(const std::string& table) {
    // count(*) gives one row with one non-null column, so the text "3" becomes 3.
    return std::stoll(*Query("SELECT count(*) FROM \"" + table + "\"").at(0).at(0));
}

std::map<std::string, std::int64_t> InProcessServer::Counts() {
    std::map<std::string, std::int64_t> counts;
    // Asks the server's own store. The map sorts by table name, so two snapshots can be compared
    // with ==.
    for (const auto& table : server->Store().ListTables()) counts[table.name] = table.rows;
    return counts;
}

}  // namespace platform_server_test
