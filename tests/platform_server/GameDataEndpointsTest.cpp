// The game data document routes of the real executable: who may read and write which document,
// whole-document writes, custom documents, deleting a player's documents, the size cap.
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using test_support::HttpFields;
using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using json = nlohmann::json;

namespace {

struct GameDataServer {
    PlatformServerFixture server;
    std::unique_ptr<HttpTestClient> client;

    GameDataServer() {
        server.Start();
        client = std::make_unique<HttpTestClient>(server.ApiRoot());
    }
    test_support::HttpReply Post(const std::string& path, const HttpFields& fields) {
        return client->PostForm(path, fields, {{"api-key", server.ApiKey()}});
    }
    std::string NewPlayer() { return Post("/user/anonLogin", {}).Json()["sessionToken"]; }
    // The document's JSON text, or the refusal's code.
    std::string Read(const std::string& path, const HttpFields& fields) {
        const json reply = Post(path, fields).Json();
        return reply["success"] == true ? reply["data"].get<std::string>() : reply["code"].get<std::string>();
    }
};

TEST(GameDataEndpoints, ADocumentBelongsToTheHolderOfItsIdentity) {
    GameDataServer s;
    const std::string alice = s.NewPlayer();
    const std::string bob = s.NewPlayer();
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", alice}}), "{}");
    ASSERT_EQ(s.Post("/api/7/user/setjson", {{"auth_token", alice}, {"data", R"({"coins":3})"}}).status, 200);

    struct Case {
        std::string path;
        HttpFields fields;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"/api/7/user/json", {{"auth_token", alice}}, R"({"coins":3})"},
             {"/api/7/user/json", {{"auth_token", bob}}, "{}"},
             {"/api/8/user/json", {{"auth_token", alice}}, "{}"},  // per game version
             {"/api/7/user/json", {}, "not_logged_in"},
             {"/api/7/user/json", {{"auth_token", "made-up"}}, "not_logged_in"},
             // A worker token is not an account's session, and a worker's document is not the account's.
             {"/api/7/user/json", {{"mturk_token", alice}}, "not_logged_in"},
             {"/api/7/mturk_user/json", {{"mturk_token", alice}}, "{}"},
             {"/api/7/mturk_user/json", {}, "not_logged_in"},
             {"/api/7/global/json", {}, "not_logged_in"},
             {"/api/7/global/json", {{"auth_token", alice}}, "{}"},
         })
        EXPECT_EQ(s.Read(c.path, c.fields), c.expected) << c.path << " " << c.fields.size();

    // Bob's write lands in Bob's document and leaves Alice's alone.
    s.Post("/api/7/user/setjson", {{"auth_token", bob}, {"data", R"({"coins":99})"}});
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", alice}}), R"({"coins":3})");
    EXPECT_EQ(s.Post("/api/7/user/setjson", {{"data", R"({"coins":0})"}}).status, 401);
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", alice}}), R"({"coins":3})");
}

TEST(GameDataEndpoints, WritesReplaceTheWholeDocumentAndCustomDocumentsAreApart) {
    GameDataServer s;
    const std::string player = s.NewPlayer();
    s.Post("/api/7/user/setjson", {{"auth_token", player}, {"data", R"({"a":1,"b":2})"}});
    s.Post("/api/7/user/setjson", {{"auth_token", player}, {"data", R"({"c":3})"}});
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", player}}), R"({"c":3})");

    s.Post("/api/7/user/customdocumentsetjson",
           {{"auth_token", player}, {"custom_document_id", "progress"}, {"data", R"({"level":4})"}});
    EXPECT_EQ(s.Read("/api/7/user/customdocumentjson",
                     {{"auth_token", player}, {"custom_document_id", "progress"}}),
              R"({"level":4})");
    EXPECT_EQ(
        s.Read("/api/7/user/customdocumentjson", {{"auth_token", player}, {"custom_document_id", "other"}}),
        "{}");
    EXPECT_EQ(s.Read("/api/7/user/customdocumentjson", {{"auth_token", player}}), "bad_request");

    // The shared document: one for every player of the version.
    const std::string other = s.NewPlayer();
    s.Post("/api/7/global/setjson", {{"auth_token", player}, {"data", R"({"motd":"hi"})"}});
    EXPECT_EQ(s.Read("/api/7/global/json", {{"auth_token", other}}), R"({"motd":"hi"})");
    EXPECT_EQ(s.Read("/api/7/global/json", {{"mturk_token", "W1"}}), R"({"motd":"hi"})");

    // Deleting the player's documents takes the custom ones, and nobody else's.
    s.Post("/api/7/user/setjson", {{"auth_token", other}, {"data", R"({"mine":true})"}});
    const auto deleted = s.Post("/api/7/user/deletealldocuments", {{"auth_token", player}});
    EXPECT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", player}}), "{}");
    EXPECT_EQ(s.Read("/api/7/user/customdocumentjson",
                     {{"auth_token", player}, {"custom_document_id", "progress"}}),
              "{}");
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", other}}), R"({"mine":true})");
    EXPECT_EQ(s.Read("/api/7/global/json", {{"auth_token", other}}), R"({"motd":"hi"})");
}

TEST(GameDataEndpoints, RefusesWhatIsNotADocumentClearly) {
    GameDataServer s;
    const std::string player = s.NewPlayer();
    s.Post("/api/7/user/setjson", {{"auth_token", player}, {"data", R"({"kept":1})"}});
    struct Case {
        std::string path;
        HttpFields fields;
        int status;
        std::string code;
    };
    const std::string big = R"({"x":")" + std::string(300 * 1024, 'a') + R"("})";
    for (const auto& c : std::vector<Case>{
             {"/api/7/user/setjson", {{"auth_token", player}, {"data", big}}, 413, "document_too_large"},
             {"/api/7/user/setjson", {{"auth_token", player}, {"data", "[1,2]"}}, 400, "bad_request"},
             {"/api/7/user/setjson", {{"auth_token", player}, {"data", "{broken"}}, 400, "bad_request"},
             {"/api/7/user/setjson", {{"auth_token", player}}, 400, "bad_request"},
             {"/api/7/global/deletealldocuments", {{"auth_token", player}}, 400, "bad_request"},
             {"/api/seven/user/json", {{"auth_token", player}}, 404, "not_found"},
             {"/api/7/admin/json", {{"auth_token", player}}, 404, "not_found"},
             {"/api/7/user/customdocument/json", {{"auth_token", player}}, 404, "not_found"},
             {"/api/7/user/drop", {{"auth_token", player}}, 404, "not_found"},
         }) {
        const auto reply = s.Post(c.path, c.fields);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.Json()["code"], c.code) << c.path << " " << reply.body.substr(0, 300);
    }
    EXPECT_EQ(s.Read("/api/7/user/json", {{"auth_token", player}}), R"({"kept":1})");
}

}  // namespace
