// Game data documents against the real platform executable: the cache and its marks across
// restarts, the typed getters, commits through the upload controller, the failing service, and
// deleting a player's documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "research_client/DataRetriever.h"
#include "research_client/User.h"
#include "tests/research_client/ResearchFixture.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

namespace velmora_tests {
namespace {

using Orv::DataCollection::DataManager;
using Orv::DataCollection::UploadFreqMode;
using Orv::DataCollection::GameData::DataRetriever;
using Orv::DataCollection::GameData::User;
using json = nlohmann::json;

// Each test gets a server of its own and an anonymous player signed in on it. The game reads and
// writes through its own client, while http talks to the service directly, so a test can set up
// and check documents without the game taking part.
class GameDataTest : public ResearchClientTest {
protected:
    // The session token is issued by the running server, so the server must be started before the
    // player is registered. The game gets the server's address last.
    void SetUp() override {
        ResearchClientTest::SetUp();
        server = std::make_unique<test_support::PlatformServerFixture>();
        server->Start();
        http = std::make_unique<test_support::HttpTestClient>(server->ApiRoot());
        // This id also names the player's cache folder: it is the "5" in the path that CacheFile
        // opens.
        player.userId = 5;
        player.sessionToken = Post("/user/anonLogin", {}).Json()["sessionToken"];
        RegisterSignIn(player);
        PointAt(server->BaseUrl());
    }
    void TearDown() override {
        world.reset();  // drops the documents before the server goes
        server.reset();
        ResearchClientTest::TearDown();
    }

    test_support::HttpReply Post(const std::string& path, const test_support::HttpFields& fields) {
        return http->PostForm(path, fields, {{"api-key", server->ApiKey()}});
    }
    // The player's document as the service has it.
    json OnServer() {
        // The reply carries the document as text in its "data" field, so there are two parses:
        // Json() reads the reply and this one reads the text.
        return json::parse(Post("/api/42/user/json", {{"auth_token", player.sessionToken}})
                               .Json()["data"]
                               .get<std::string>());
    }
    // A failed ASSERT leaves just this helper: the test is marked as failed but goes on with
    // whatever document the service has.
    void PutOnServer(const json& document) {
        ASSERT_EQ(
            Post("/api/42/user/setjson", {{"auth_token", player.sessionToken}, {"data", document.dump()}})
                .status,
            200);
    }
    // A load that fails is reported by the EXPECT, and the retriever is still returned, so callers
    // need no null check.
    std::shared_ptr<DataRetriever> Loaded() {
        auto retriever = DataRetriever::Make({});
        auto load = retriever->Load();
        EXPECT_EQ(FailureOf(load), "");
        return retriever;
    }
    // json::parse throws on a missing or incomplete file, so call this once the cache has been
    // written.
    json CacheFile() {
        std::ifstream in(DataFolder() / "OrvLocalStorageForDataCollection" / "5" / "game-user.data");
        return json::parse(in);
    }
    // Frequency 1000: no commit goes out until the counter reaches it.
    static void HoldCommits() { DataManager::UploadFC().CommitUploadFrequency(1000); }

    std::unique_ptr<test_support::PlatformServerFixture> server;
    std::unique_ptr<test_support::HttpTestClient> http;
    FakeSignIn player;
};

// Three keys cover the three cases of the merge: "kept" is untouched, "changed" gets a new value
// and "deleted" is removed, the last two while the server is down. The marks in overridenKeys must
// outlive the restart, or the service's old values would come back.
TEST_F(GameDataTest, ChangesTheServiceNeverGotWinAtTheNextStart) {
    PutOnServer({{"kept", 1}, {"changed", 1}, {"deleted", 1}});
    {
        auto retriever = Loaded();
        // Stopped after the load and before the changes, so that the service still holds 1 for all
        // three keys when the game starts again.
        server->Stop();
        auto changed = retriever->Save("changed", 2);
        auto deleted = retriever->DeleteKey("deleted");
        ASSERT_TRUE(RunUntil([&] { return log.Contains("Error while trying to commit game data: "); }));
        // A deleted key is marked like a changed one. Without its mark the next load could not
        // tell a deletion from a key it had not seen yet.
        EXPECT_EQ(retriever->data().overridenKeys, (std::set<std::string>{"changed", "deleted"}));
        // The delete came while the first commit was running: the loop's next commit writes it too.
        EXPECT_TRUE(RunUntil([&] {
            return CacheFile()["overridenKeys"] == json::array({"changed", "deleted"});
        }));
    }
    Restart(true);
    server->Restart();
    PointAt(server->BaseUrl());
    auto retriever = Loaded();
    // At this point the service may still have the old document, so the expected text is the merge
    // itself: 1 from the service for "kept", the local 2 for "changed", and no "deleted".
    auto text = retriever->GetJSON();
    EXPECT_EQ(json::parse(Finish(text)), json({{"kept", 1}, {"changed", 2}}));
    // The commit loop sends them at its first turn.
    EXPECT_TRUE(RunUntil([&] { return OnServer() == json({{"kept", 1}, {"changed", 2}}); }));
    // The service can have the document before the game has handled the answer, so the clearing of
    // the marks gets a wait of its own.
    EXPECT_TRUE(RunUntil([&] { return retriever->data().overridenKeys.empty(); }));
}

// The named getters check the stored JSON type and fall back to 0, false or nullopt on a mismatch;
// Get<T> converts between number types and fails when it can't.
TEST_F(GameDataTest, TypedGettersTakeOnlyTheirOwnKindOfValue) {
    PutOnServer({{"two", 2}, {"twoAndAHalf", 2.5}, {"text", "x"}, {"yes", true}});
    auto retriever = Loaded();
    const auto getInt = [&](const char* key) {
        auto t = retriever->GetInt(key);
        return Finish(t);
    };
    const auto getFloat = [&](const char* key) {
        auto t = retriever->GetFloat(key);
        return Finish(t);
    };
    const auto getString = [&](const char* key) {
        auto t = retriever->GetString(key);
        return Finish(t);
    };
    const auto getBool = [&](const char* key) {
        auto t = retriever->GetBool(key);
        return Finish(t);
    };
    EXPECT_EQ(getInt("two"), 2);
    // 2.5 is not cut down to 2: a fraction is no integer, so the default comes back.
    EXPECT_EQ(getInt("twoAndAHalf"), 0);
    EXPECT_EQ(getFloat("twoAndAHalf"), 2.5f);
    // The reverse holds too: the integer 2 is not widened to 2.0f here, while Get<double> below
    // does convert it.
    EXPECT_EQ(getFloat("two"), 0.0f);
    EXPECT_EQ(getString("text"), std::optional<std::string>("x"));
    EXPECT_EQ(getString("two"), std::nullopt);
    EXPECT_EQ(getString("missing"), std::nullopt);
    EXPECT_EQ(getBool("yes"), true);
    EXPECT_EQ(getBool("two"), false);
    EXPECT_EQ(getInt("missing"), 0);
    auto missing = retriever->Get<int>("missing");
    EXPECT_EQ(Finish(missing), 0);
    auto converted = retriever->Get<double>("two");
    EXPECT_EQ(Finish(converted), 2.0);
    // The message quotes the value as JSON text, which is why x appears with its quotation marks.
    auto wrong = retriever->Get<int>("text");
    EXPECT_EQ(FailureOf(wrong), "Value at key text could not be cast to int: \"x\"");
    auto has = retriever->HasKey("yes");
    EXPECT_TRUE(Finish(has));
}

// With a frequency of 3 the first two attempts of the commit loop are only counted and the third
// sends.
TEST_F(GameDataTest, FreqModeHoldsTheCommitUntilTheControllerAllows) {
    auto retriever = Loaded();
    DataManager::UploadFC().CommitUploadFrequency(3);
    // Clears what the load sent, so that the checks below see this save's traffic alone.
    transport->requests.clear();
    auto saved = retriever->Save("score", 7);
    RunFor(0.05);
    EXPECT_TRUE(RequestsTo("/user/setjson").empty());  // attempt 1 of 3
    EXPECT_TRUE(RunUntil([&] { return !RequestsTo("/user/setjson").empty(); }));
    EXPECT_EQ(DataManager::UploadFC().UploadCounter(), 3);
    EXPECT_TRUE(RunUntil([&] { return OnServer() == json({{"score", 7}}); }));
}

// Nothing is expected to listen on port 1, so each attempt fails at the connection.
TEST_F(GameDataTest, AFailingServiceGivesThreeAttemptsAndTheFailureText) {
    PointAt("http://127.0.0.1:1");
    auto first = User::Initialize();
    EXPECT_EQ(FailureOf(first), "DataRetriever Retrieve() failed (max number of attempts exceeded).");
    EXPECT_EQ(RequestsTo("/42/user/json").size(), 3u);
    EXPECT_GE(log.Count(engine::LogSeverity::Warning), 3);
    // The failed document was dropped: the next use reads the service again, and succeeds.
    PointAt(server->BaseUrl());
    auto second = User::GetInt("anything");
    EXPECT_EQ(Finish(second), 0);
    // The list was not cleared: the three failed attempts plus one successful read make 4, so the
    // second use needed no retry.
    EXPECT_EQ(RequestsTo("/42/user/json").size(), 4u);
}

TEST_F(GameDataTest, ASavedKeyIsReadBackAtTheNextStartAndSurvivesAServerKilledMidCommit) {
    auto ready = User::Initialize();
    EXPECT_EQ(FailureOf(ready), "");
    auto retriever = User::Retriever();
    auto document = Finish(retriever);
    auto saved = User::Save("first", 1);
    Finish(saved);
    EXPECT_TRUE(RunUntil([&] { return OnServer() == json({{"first", 1}}); }));

    // The document on the server does not mean that the game has its answer yet. Killing the
    // server now could fail the first commit instead of the second.
    EXPECT_TRUE(RunUntil([&] { return !document->isCurrentlyCommitting(); }));
    // The server killed, the commit of "second" fails: the key stays marked and goes next time.
    server->Kill();
    // Taken before the save, so that it is sure to cover the commit that carries "second".
    auto next = document->WaitForNextDataCommit();
    auto second = document->Save("second", 2);
    EXPECT_NE(FailureOf(next), "");
    EXPECT_TRUE(document->data().overridenKeys.count("second"));
    server->Restart();
    PointAt(server->BaseUrl());
    EXPECT_TRUE(RunUntil([&] { return OnServer() == json({{"first", 1}, {"second", 2}}); }));

    // A second start on an empty data folder reads it from the service.
    Restart(false);
    // With the local copy gone, the 2 can come from nowhere but the service.
    std::filesystem::remove_all(DataFolder() / "OrvLocalStorageForDataCollection");
    auto again = User::GetInt("second");
    EXPECT_EQ(Finish(again), 2);
}

// Three things must go together: the main document, a custom one called "extra", and the
// trelis.data file in the player's local folder.
TEST_F(GameDataTest, DeletingAllDocumentsAlsoDeletesTheUsersUnsentResearchItems) {
    PutOnServer({{"a", 1}});
    Post("/api/42/user/customdocumentsetjson",
         {{"auth_token", player.sessionToken}, {"custom_document_id", "extra"}, {"data", R"({"b":2})"}});
    auto ready = User::Initialize();
    EXPECT_EQ(FailureOf(ready), "");
    const auto folder = DataFolder() / "OrvLocalStorageForDataCollection" / "5";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // deletion starts.
    std::ofstream(folder / "trelis.data") << R"({"list":[]})";
    auto deleted = User::DeleteAllDocumentsIncludingCustom();
    EXPECT_EQ(FailureOf(deleted), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "trelis.data"));
    // A deleted document reads as an empty object rather than as an error; the custom one below is
    // compared as raw text, hence "{}".
    EXPECT_EQ(OnServer(), json::object());
    EXPECT_EQ(Post("/api/42/user/customdocumentjson",
                   {{"auth_token", player.sessionToken}, {"custom_document_id", "extra"}})
                  .Json()["data"],
              "{}");
}

using GameDataUrlTest = ResearchClientTest;

TEST_F(GameDataUrlTest, KindsIdentityAndTheCustomDocumentForm) {
    PointAt("http://127.0.0.1:1");
    FakeSignIn signIn;
    signIn.sessionToken = "S";
    signIn.mturkToken = "W";
    RegisterSignIn(signIn);
    // Made without reading: only the address and the fields are looked at.
    struct Case {
        std::string customId;
        bool global;
        bool mturk;
        std::string url;
        std::string fields;
    };
    // The global path stays the same for both kinds of sign-in; there the kind shows only in the
    // identity field. A custom id changes the path and adds a field after the token.
    for (const auto& c : std::vector<Case>{
             {"", false, false, "42/user/json", R"({"auth_token":"S"})"},
             {"", false, true, "42/mturk_user/json", R"({"mturk_token":"W"})"},
             {"", true, false, "42/global/json", R"({"auth_token":"S"})"},
             {"", true, true, "42/global/json", R"({"mturk_token":"W"})"},
             {"progress", false, false, "42/user/customdocumentjson",
              R"({"auth_token":"S","custom_document_id":"progress"})"},
         }) {
        // Switched on the object that is already registered: the first two cases differ in this
        // flag alone.
        signIn.mturk = c.mturk;
        DataRetriever::RetrievalInfo info;
        if (!c.customId.empty()) info.customDocumentId = c.customId;
        info.isGlobalData = c.global;
        auto retriever = DataRetriever::Make(info);
        EXPECT_EQ(retriever->Url("json"), "http://127.0.0.1:1/api/" + c.url);
        // ordered_json keeps insertion order, so the comparison checks the order of the fields as
        // well as their values.
        EXPECT_EQ(nlohmann::ordered_json(retriever->IdentityFields()).dump(), c.fields) << c.url;
    }
}

}  // namespace
}  // namespace velmora_tests
