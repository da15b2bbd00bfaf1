#pragma once
// A platform server running inside the test process on a free loopback port, with a fresh store
// (a SQLite file in a temporary folder, or a PostgreSQL database: TestStore), a client, and a second
// connection for reading what was stored.
#include "platform_server/PlatformServer.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/TestStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform_server_test {

using Row = std::vector<std::optional<std::string>>;

class InProcessServer {
public:
    static constexpr const char* kApiKey = "TestGeneralKey01";
    static constexpr const char* kPointsKey = "TestPointsKeyAbc019";
    static constexpr std::int64_t kGameId = 42;

    // With `schema`, the server keeps that schema's research tables in place of the kitchen game's.
    explicit InProcessServer(const std::function<void(platform_server::ServerConfig&)>& adjust = {},
                             std::shared_ptr<const platform_server::SchemaRegistry> schema = nullptr);
    ~InProcessServer();

    // POSTs with the general key unless `headers` bring their own "api-key".
    test_support::HttpReply PostJson(const std::string& path, const nlohmann::json& body,
                                     test_support::HttpFields headers = {});
    test_support::HttpReply PostForm(const std::string& path, const test_support::HttpFields& fields,
                                     test_support::HttpFields headers = {});

    // A research session token from "/trelis/generateSession".
    std::string NewSessionToken();
    // A JSON save envelope as the game builds it for one row.
    nlohmann::json Envelope(const std::string& className, const nlohmann::json& row,
                            const std::string& token);

    std::vector<Row> Query(const std::string& sql);
    std::vector<std::string> Columns(const std::string& table) { return store->Columns(table); }
    std::int64_t Count(const std::string& table);
    // Row counts of every table; a refused request must leave them as they were.
    std::map<std::string, std::int64_t> Counts();

    platform_server::PlatformServer& Server() { return *server; }
    test_support::HttpTestClient& Client() { return *client; }
    const std::filesystem::path& Directory() const { return directory; }
    std::filesystem::path DatabasePath() const { return directory / "platform.db"; }
    // What "--db" names for the commands: the file, or the URL of this test's PostgreSQL database.
    const std::string& StoreLocation() const { return store->Location(); }
    const test_support::TestStore& Store() const { return *store; }

private:
    std::filesystem::path directory;
    std::unique_ptr<test_support::TestStore> store;
    std::unique_ptr<platform_server::PlatformServer> server;
    std::unique_ptr<test_support::HttpTestClient> client;
};

}  // namespace platform_server_test
