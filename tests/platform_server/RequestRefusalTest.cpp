// Bad input and refused callers: a JSON answer that says what was wrong, and nothing stored.
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform_server_test::InProcessServer;
using ::testing::HasSubstr;
using json = nlohmann::json;

namespace {

// A valid UserAction row with a whole number, an enumeration name, a boolean and a text, so the
// cases below can spoil one kind of column at a time.
const json kRow{{"uid", 1}, {"event_id", "GAME_START"}, {"fridge_open", false}, {"pid", ""}};

}  // namespace

// A wrong key must be answered with 401 on save, session, login and version paths alike, and no
// table may grow.
TEST(RequestRefusal, AWrongOrMissingKeyIsRefused) {
    InProcessServer s;
    // The session is opened before the counts are taken, so its own rows belong to the baseline.
    const std::string token = s.NewSessionToken();
    const auto before = s.Counts();
    // One save envelope is sent to all the paths, even to those that take other fields. The 401
    // expected there means the key is judged before the body.
    const std::string envelope = s.Envelope("UserAction", kRow, token).dump();
    struct Case {
        std::string path;
        test_support::HttpFields headers;
    };
    // The wrong keys include near misses: the points key is configured on this server but does not
    // open these paths, one has an extra character at the end, and one differs only in letter
    // case. The last is sent as "API-KEY", so its name is fine and its value is what fails.
    for (const auto& c : std::vector<Case>{
             {"/trelis/save", {}},
             {"/trelis/save", {{"api-key", "WrongKey00000016"}}},
             {"/trelis/save", {{"api-key", InProcessServer::kPointsKey}}},
             {"/trelis/save", {{"api-key", std::string(InProcessServer::kApiKey) + "x"}}},
             {"/trelis/save", {{"API-KEY", "testgeneralkey01"}}},
             {"/trelis/generateSession", {{"api-key", ""}}},
             {"/user/anonLogin", {{"api-key", "nope"}}},
             {"/gameVersion/sunset", {}},
         }) {
        // The bare client is used because PostJson() would add the right key to the cases that
        // bring none.
        const auto reply = s.Client().Post(c.path, envelope, "application/json", c.headers);
        EXPECT_EQ(reply.status, 401) << c.path << " " << reply.body;
        EXPECT_EQ(reply.Json()["success"], false) << reply.body;
        EXPECT_THAT(reply.Json()["message"].get<std::string>(), HasSubstr("api-key"));
    }
    // Status endpoints answer in their own shape too.
    EXPECT_EQ(s.Client().Post("/trelis/generateSession", "{}", "application/json").Json()["status"], "error");
    // The header name is case-insensitive, as HTTP has it.
    EXPECT_EQ(s.Client()
                  .Post("/trelis/save", envelope, "application/json", {{"API-KEY", InProcessServer::kApiKey}})
                  .status,
              200);
    // The save just accepted under "API-KEY" added one row, so user_action went from 0 to 1.
    // Taking it off again must give the earlier counts for the other tables too.
    auto after = s.Counts();
    after["user_action"] -= 1;
    EXPECT_EQ(after, before);
}

// Bodies, fields and headers that are wrong in one way each, sent with a valid key so that only
// the input can be at fault.
TEST(RequestRefusal, MalformedBodiesAreAnsweredAndNothingIsStored) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // Starts from a valid envelope on each call and applies one change, so a refusal can be traced
    // to that change.
    auto envelope = [&](const std::function<void(json&)>& change) {
        json e = s.Envelope("UserAction", kRow, token);
        change(e);
        return e.dump();
    };
    // The underscore keeps the name apart from the json type alias used throughout the test.
    const std::string json_ = "application/json";
    const std::string form = "application/x-www-form-urlencoded";
    // Buffered items carry their row as JSON text, hence dump(), while the envelope above nests it
    // as an object. The bad item differs in its uid, a word where a number belongs.
    const json goodBufferItem{{"table_name", "UserAction"}, {"data", kRow.dump()}, {"client_time", 1}};
    const json badBufferItem{{"table_name", "UserAction"}, {"data", R"({"uid":"one"})"}, {"client_time", 2}};
    struct Case {
        std::string contentType;
        std::string body;
        int status;
        std::string message;
        test_support::HttpFields headers = {};
    };
    // An empty body is read as one without fields, so it fails on the first field that is missing.
    // The hundred nested arrays are valid JSON and are refused for depth alone. 4294967296 is 2 to
    // the 32nd and fits no 32-bit integer. The token of 64 a's has the right form but belongs to
    // no session. In the forms, %zz is no hex pair and %ff decodes to a byte that UTF-8 does not
    // use.
    for (const auto& c : std::vector<Case>{
             {json_, "{not json", 400, "the body is not valid JSON"},
             {json_, "[1,2]", 400, "must be an object"},
             {json_, "\"text\"", 400, "must be an object"},
             {json_, "", 400, "\"game_id\" is missing"},
             {json_, std::string(100, '[') + std::string(100, ']'), 400, "nested"},
             {json_, envelope([](json& e) { e.erase("table_name"); }), 400, "\"table_name\" is missing"},
             {json_, envelope([](json& e) { e["table_name"] = 5; }), 400, "\"table_name\" must be a text"},
             {json_, envelope([](json& e) { e["table_name"] = ""; }), 400, "\"table_name\" is empty"},
             {json_, envelope([](json& e) { e.erase("data"); }), 400, "\"data\" is missing"},
             {json_, envelope([](json& e) { e["data"] = "{oops"; }), 400, "\"data\" is not valid JSON"},
             {json_, envelope([](json& e) { e["data"] = json::array({1}); }), 400,
              "\"data\" must be a JSON object"},
             {json_, envelope([](json& e) { e["client_time"] = "soon"; }), 400,
              "\"client_time\" must be a whole number"},
             {json_, envelope([](json& e) { e["game_id"] = true; }), 400,
              "\"game_id\" must be a whole number"},
             {json_, envelope([](json& e) { e["game_time"] = "later"; }), 400,
              "\"game_time\" must be a number"},
             {json_, envelope([](json& e) { e["overwrite_existing"] = "maybe"; }), 400, "true or false"},
             {json_, envelope([](json& e) { e["metric_data"] = "{broken"; }), 400,
              "\"metric_data\" is not valid JSON"},
             {json_, envelope([](json& e) { e["data"]["uid"] = "one"; }), 400,
              "\"data.uid\" of UserAction must be a 32-bit whole number"},
             {json_, envelope([](json& e) { e["data"]["uid"] = 4294967296LL; }), 400, "32-bit"},
             {json_, envelope([](json& e) { e["data"]["fridge_open"] = "yes"; }), 400,
              "must be true or false"},
             {json_, envelope([](json& e) { e["data"]["pid"] = 7; }), 400,
              "\"data.pid\" of UserAction must be a text"},
             {json_, envelope([](json& e) { e["data"]["event_id"] = json::object(); }), 400, "enumeration"},
             {json_, envelope([](json& e) { e["session_token"] = std::string(64, 'a'); }), 400,
              "session_token"},
             {json_, envelope([](json& e) {
                  // Rows named "string" need both "label" and "value". The whole data object is
                  // replaced here, so only "value" is left.
                  e["table_name"] = "string";
                  e["data"] = {{"value", "v"}};
              }),
              400, "\"data.label\" is missing"},
             {json_, envelope([&](json& e) {
                  // The first item is good and the second is bad. The message names index 1, and
                  // the unchanged counts show that the good item was not kept on its own.
                  e["table_name"] = "DataManager";
                  e["data"] = {{"list", {goodBufferItem, badBufferItem}}};
              }),
              400, "\"list[1].data.uid\" of UserAction"},
             {json_, envelope([](json& e) {
                  // The object is well formed but has no "list", which a buffer must have.
                  e["table_name"] = "DataManager";
                  e["data"] = {{"items", 1}};
              }),
              400, "\"list\" array"},
             {json_, envelope([](json& e) {
                  // The list is there, but its only item is the number 1 and not an object, so the
                  // message points at index 0.
                  e["table_name"] = "DataManager";
                  e["data"] = {{"list", {1}}};
              }),
              400, "\"list[0].\" must be an object"},
             {json_, envelope([](json&) {}), 400, "Idempotency-Key", {{"Idempotency-Key", "has space"}}},
             {json_,
              envelope([](json&) {}),
              400,
              "Idempotency-Key",
              {{"Idempotency-Key", std::string(256, 'k')}}},
             {form, "table_name=UserAction&data=%zz", 400, "%-escape"},
             {form, "table_name=%ff&data=%7B%7D&client_time=1&game_id=42", 400, "not valid UTF-8"},
             {form, "game_id=42&game_id=43", 400, "\"game_id\" is given more than once"},
             {form, "table_name=UserAction&data=%7B%7D&client_time=1&game_id=42&session_token=", 200, ""},
             {"text/plain", "hello", 415, "application/json"},
         }) {
        // Taken anew for each case, because the accepted control form stores rows and would upset
        // a single count made before the loop.
        const auto before = s.Counts();
        test_support::HttpFields headers = c.headers;
        // The key is added to a copy, as the case itself is const. Cases that bring an
        // Idempotency-Key keep it.
        headers.emplace_back("api-key", InProcessServer::kApiKey);
        const auto reply = s.Client().Post("/trelis/save", c.body, c.contentType, headers);
        const json answer = reply.Json();
        EXPECT_EQ(reply.status, c.status) << c.body << "\n" << reply.body;
        ASSERT_TRUE(answer.is_object()) << reply.body;
        if (c.status == 200) continue;  // a well-formed control: the table above is not just refusing all
        EXPECT_EQ(answer["success"], false) << reply.body;
        EXPECT_THAT(answer["message"].get<std::string>(), HasSubstr(c.message)) << c.body;
        // Compares the counts of all listed tables, so a session or package left behind by a
        // refused request would show as well.
        EXPECT_EQ(s.Counts(), before) << c.body;
    }
    // And the server still serves.
    EXPECT_EQ(s.PostJson("/trelis/save", s.Envelope("UserAction", kRow, token)).status, 200);
}

// The cap is set to 32768 bytes. One body lies above it and is refused, the other lies between 8
// KiB and the cap and must be stored in full.
TEST(RequestRefusal, BodiesOverTheCapAreRefusedAndFormsBelowItAreNotCut) {
    InProcessServer s([](platform_server::ServerConfig& config) { config.maxBodyBytes = 32 * 1024; });
    const std::string token = s.NewSessionToken();
    const auto before = s.Counts();

    json big = s.Envelope("UserAction", kRow, token);
    // 40 times 1024 is 40960 characters, so this one field alone is over the cap.
    big["data"]["pid"] = std::string(40 * 1024, 'p');
    const auto refused = s.PostJson("/trelis/save", big);
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.Json()["success"], false);
    // The message states the limit as configured, 32 times 1024.
    EXPECT_THAT(refused.Json()["message"].get<std::string>(), HasSubstr("32768 bytes"));
    EXPECT_EQ(s.Counts(), before);

    // Forms past the HTTP library's own 8 KiB default must still arrive whole.
    const std::string pid(20 * 1024, 'q');
    // The pid has 20480 characters, well past 8192. The letter q needs no escaping in a form, so
    // the encoded body stays below the cap too.
    const auto accepted = s.PostForm("/trelis/save", {{"table_name", "UserAction"},
                                                      {"data", json{{"uid", 2}, {"pid", pid}}.dump()},
                                                      {"client_time", "1"},
                                                      {"game_id", "42"},
                                                      {"session_token", token}});
    ASSERT_EQ(accepted.status, 200) << accepted.body;
    // Compares the stored length, since a form that was cut could still leave a shorter pid
    // behind.
    EXPECT_EQ(s.Query("SELECT length(pid) FROM user_action"),
              (std::vector<platform_server_test::Row>{{"20480"}}));
}

TEST(RequestRefusal, RetiredAndBlacklistedVersionsAreRefusedByName) {
    // Version 9 is in both lists on purpose, to show which refusal comes first.
    InProcessServer s([](platform_server::ServerConfig& config) {
        config.retiredVersions = {7, 9};
        config.blacklistedVersions = {8, 9};
    });
    // The helper uses game id 42, which is in neither list, so a session can still be opened.
    const std::string token = s.NewSessionToken();
    const auto before = s.Counts();
    struct Case {
        std::string version;
        std::string refusal;
    };
    // For version 9 the blacklist wins over retirement.
    for (const auto& c : std::vector<Case>{{"7", "retired"}, {"8", "blacklisted"}, {"9", "blacklisted"}}) {
        json envelope = s.Envelope("UserAction", kRow, token);
        // The version is sent as text, which the server takes as a whole number.
        envelope["game_id"] = c.version;
        const auto save = s.PostJson("/trelis/save", envelope).Json();
        EXPECT_EQ(save["success"], false) << c.version;
        // The message must be exactly this one word, unlike the refusals elsewhere that are
        // matched by a part of their text.
        EXPECT_EQ(save["message"], c.refusal) << c.version;

        // No session token is sent here. The counts checked after the loop therefore also rule out
        // a session opened for a refused version.
        const auto form = s.PostForm("/trelis/save", {{"table_name", "string"},
                                                      {"data", R"({"label":"a","value":"b"})"},
                                                      {"client_time", "1"},
                                                      {"game_id", c.version}})
                              .Json();
        EXPECT_EQ(form["message"], c.refusal) << c.version;

        const auto session = s.PostJson("/trelis/generateSession", {{"game_id", c.version}}).Json();
        // Sessions report the refusal in "status", where saves put it in "message". No token may
        // come with it.
        EXPECT_EQ(session["status"], c.refusal) << c.version;
        EXPECT_FALSE(session.contains("token"));
    }
    EXPECT_EQ(s.Counts(), before);

    struct Sunset {
        std::string version;
        bool retired;
        bool blacklisted;
    };
    // Here the two lists are reported independently, so version 9 is true for both although a save
    // names only the blacklist. Version 42 is in neither and is still answered with success.
    for (const auto& c : std::vector<Sunset>{
             {"7", true, false}, {"8", false, true}, {"9", true, true}, {"42", false, false}}) {
        const auto answer = s.PostForm("/gameVersion/sunset", {{"version", c.version}}).Json();
        EXPECT_EQ(answer["status"], "success");
        EXPECT_EQ(answer["retired"], c.retired) << c.version;
        EXPECT_EQ(answer["blacklisted"], c.blacklisted) << c.version;
    }
    // Without a version the answer is an error and not two false flags, which would read as a
    // version in good standing.
    const auto missing = s.PostForm("/gameVersion/sunset", {}).Json();
    EXPECT_EQ(missing["status"], "error");
    EXPECT_THAT(missing["message"].get<std::string>(), HasSubstr("\"version\" is missing"));
}
