// Saves through real HTTP on loopback into a real SQLite file.
#include "platform_server/SecureTokens.h"
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <thread>

using platform_server_test::InProcessServer;
using platform_server_test::Row;
using ::testing::HasSubstr;
using json = nlohmann::json;

namespace {

// Mixes numbers, booleans, text and an empty string, so one row shows how each kind is stored. The
// tests that post it expect true as "1", false as "0" and the empty pid as an empty text, not as
// NULL.
const json kUserAction{{"uid", 12},
                       {"recipe_id", 3},
                       {"module_id", 1},
                       {"event_id", "PICK_UP_OBJECT"},
                       {"current_location_id", "FRIDGE"},
                       {"reminder_on_screen", "NONE"},
                       {"distraction_present", 0},
                       {"soap_on_hand", false},
                       {"object_in_hand", "MEAT_CHICKEN"},
                       {"hands_contaminated", false},
                       {"fridge_open", true},
                       {"timer_time", 87},
                       {"user_initiated_action_boolean", true},
                       {"pid", ""}};

// regex_match has to cover the whole text, so a longer string or an upper-case digit fails.
bool IsHex(const std::string& text, std::size_t length) {
    return std::regex_match(text, std::regex("[0-9a-f]{" + std::to_string(length) + "}"));
}

// The row stored under `id` in `table`, as name → text.
std::map<std::string, std::optional<std::string>> StoredRow(InProcessServer& s, const std::string& table,
                                                            std::int64_t id) {
    // Names and values are paired by position, so this relies on Columns giving the names in the
    // order in which SELECT * returns them.
    const auto names = s.Columns(table);
    const auto rows = s.Query("SELECT * FROM \"" + table + "\" WHERE id = " + std::to_string(id));
    std::map<std::string, std::optional<std::string>> row;
    // An empty map stands for "not exactly one row", which callers must check before they look up
    // columns.
    if (rows.size() != 1) return row;
    for (std::size_t i = 0; i < names.size(); ++i) row[names[i]] = rows[0][i];
    return row;
}

// The sessions table is searched by the token's digest, because that is what its session_token
// column holds; searching for the plain token would find nothing. Returns -1 unless exactly one
// session matches, a value that then fails the comparison with a stored session_id.
std::int64_t SessionIdOf(InProcessServer& s, const std::string& token) {
    const auto rows = s.Query("SELECT id FROM sessions WHERE session_token = '" +
                              platform_server::SecureTokens::Digest(token) + "'");
    return rows.size() == 1 ? std::stoll(*rows[0][0]) : -1;
}

}  // namespace

// Posts one row for each of four classes through the same session and reads it back by the
// returned insert_id. Expected values are text, since StoredRow gives every column as optional
// text.
TEST(ResearchSave, JsonRowsLandInTheirTablesWithTheirColumns) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    struct Case {
        std::string className;
        json row;
        std::string table;
        std::map<std::string, std::optional<std::string>> expected;
    };
    // Each case lists only the columns worth checking for its class, while the columns common to
    // all tables are checked in the loop body. Every case needs a table of its own, because the
    // loop ends by expecting exactly one row in it.
    for (const auto& c : std::vector<Case>{
             {"UserAction",
              kUserAction,
              "user_action",
              {{"uid", "12"},
               {"event_id", "PICK_UP_OBJECT"},
               {"fridge_open", "1"},
               {"soap_on_hand", "0"},
               {"object_in_hand", "MEAT_CHICKEN"},
               {"timer_time", "87"},
               {"pid", ""}}},
             {"DistrationState",
              {{"user_action_id", 4},
               {"contaminated", true},
               {"contaminated_by", "CAT"},
               {"contaminiated_since", 0},
               {"contaminated_ref", 4},
               {"location_id", "COUNTERTOP"},
               {"distraction_type", "CAT"},
               {"active_time", 1500},
               {"counter", 2},
               {"washed", false}},
              "distraction_state",
              {{"contaminiated_since", "0"},
               {"distraction_type", "CAT"},
               {"active_time", "1500"},
               {"washed", "0"}}},
             {"FoodState",
              {{"user_action_id", 5},
               {"contaminated", false},
               {"contaminated_by", "NONE"},
               {"contaminiated_since", 0},
               {"contaminated_ref", 0},
               {"location_id", "HAND"},
               {"type", "MEAT_CHICKEN"},
               {"category", "MEAT"},
               {"state", "CUT"},
               {"done_boolean", false},
               {"washed", true}},
              "food_state",
              {{"location_id", "HAND"}, {"state", "CUT"}, {"washed", "1"}}},
             // A value outside its enumeration travels as a number and is kept as one.
             {"ReminderEvent",
              {{"user_action_id", 7}, {"subtype", 21}, {"type", 99}, {"appeared", true}},
              "reminder_event",
              {{"subtype", "21"}, {"type", "99"}, {"appeared", "1"}}},
         }) {
        const auto reply = s.PostJson("/trelis/save", s.Envelope(c.className, c.row, token));
        ASSERT_EQ(reply.status, 200) << reply.body;
        const json answer = reply.Json();
        EXPECT_EQ(answer["success"], true);
        EXPECT_EQ(answer["data"]["session_token"], token);
        EXPECT_EQ(answer["data"]["install_id"], "install-1");
        const std::int64_t id = answer["data"]["insert_id"].get<std::int64_t>();

        auto stored = StoredRow(s, c.table, id);
        // Stops here when the row is missing, since operator[] on an empty map would add empty
        // entries and report every column as NULL, hiding the real cause.
        ASSERT_FALSE(stored.empty()) << c.className;
        for (const auto& [column, value] : c.expected)
            EXPECT_EQ(stored[column], value) << c.className << "." << column;
        // Ties the row to the session behind the token, by the numeric id of that session and not
        // by the token itself.
        EXPECT_EQ(stored["session_id"], std::to_string(SessionIdOf(s, token)));
        // No case row has these members; the time, game and install values belong to the envelope
        // around the row and must end up in columns next to the row's own.
        EXPECT_EQ(stored["client_time"], "1766400000123");
        EXPECT_EQ(stored["game_time"], "12.5");
        EXPECT_EQ(stored["game_id"], std::to_string(InProcessServer::kGameId));
        EXPECT_EQ(stored["install_id"], "install-1");
        EXPECT_TRUE(stored["received_at"].has_value());
        // Every member sent in these cases has a column, so nothing is left over for extra_data
        // and it stays NULL.
        EXPECT_EQ(stored["extra_data"], std::nullopt);
        EXPECT_EQ(s.Count(c.table), 1) << c.table;
    }
}

// Sends one declared member, language, and one without a column, volume_curve, and leaves out
// music_volume. The save still succeeds: the undeclared member is kept as JSON in extra_data, and
// the absent one reads back as NULL instead of a default such as 0.
TEST(ResearchSave, MembersBeyondTheDeclarationAreKeptAndMissingOnesAreNull) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    const auto reply =
        s.PostJson("/trelis/save",
                   s.Envelope("AppSettings", {{"language", "English"}, {"volume_curve", {1, 2}}}, token));
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto rows = s.Query("SELECT language, music_volume, extra_data FROM app_settings");
    ASSERT_EQ(rows.size(), 1u);
    // The leftover is compared as exact text, so spaces or a different number format in the stored
    // JSON would fail here.
    EXPECT_EQ(rows[0], (Row{"English", std::nullopt, R"({"volume_curve":[1,2]})"}));
}

// A class name that has no table must not cost the row: it is stored whole, together with the name
// it was sent under.
TEST(ResearchSave, UnknownClassesGoToTheCatchAllTable) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // The second name is a real table name but not a class name; the class that maps to that table
    // is UserAction. It has to be treated like any other unknown name.
    for (const char* className : {"SomethingNew", "user_action", "Orv.Game.Scripts.Custom"}) {
        const json row{{"score", 3}, {"note", "a,b"}};
        const auto reply = s.PostJson("/trelis/save", s.Envelope(className, row, token));
        ASSERT_EQ(reply.status, 200) << reply.body;
        const auto id = reply.Json()["data"]["insert_id"].get<std::int64_t>();
        const auto rows =
            s.Query("SELECT class_name, data FROM unmapped_rows WHERE id = " + std::to_string(id));
        ASSERT_EQ(rows.size(), 1u) << className;
        EXPECT_EQ(rows[0][0], className);
        // Both sides are compared as parsed JSON, so member order and spacing in the stored text
        // do not matter.
        EXPECT_EQ(json::parse(*rows[0][1]), row);
    }
    // Shows that sending the table's own name did not reach the table.
    EXPECT_EQ(s.Count("user_action"), 0);
}

// Follows a client that starts with neither a token nor an install id. The first form save must
// return both, and a second save that sends them back must join the same session instead of
// opening another. The form also carries the device metrics that are stored with the session.
TEST(ResearchSave, FormSaveOpensASessionAndLaterSavesJoinIt) {
    InProcessServer s;
    // Only the token and the install id vary between the two saves. Every form value is text,
    // game_time has a decimal comma, and data and metric_data are JSON documents inside a form
    // field.
    auto form = [](const std::string& token, const std::string& installId) {
        return test_support::HttpFields{
            {"table_name", "FoodState"},
            {"data",
             R"({"user_action_id":2,"contaminated":true,"contaminated_by":"MEAT_CHICKEN",)"
             R"("contaminiated_since":250,"contaminated_ref":1,"location_id":"CUTTINGBOARD",)"
             R"("type":"VEGI_TOMATO","category":"VEGETABLE","state":"WHOLE","done_boolean":false,"washed":false})"},
            {"client_time", "1766400000999"},
            {"game_time", "3,25"},
            {"overwrite_existing", "False"},
            {"gp_version_id", ""},
            {"game_id", "42"},
            {"install_id", installId},
            {"session_token", token},
            {"mturk_token", ""},
            {"auth_token", ""},
            {"anon_token", "anon-token"},
            {"metric_data", R"({"device_model":"phone","operating_system":"Android 14","touch_support":true,)"
                            R"("resolution_width":1080,"resolution_height":2400,"dpi":420.5})"},
            {"trelis_version", "1"},
        };
    };
    // Both values are empty here, so the ones in the answer were issued by the server: 64 hex
    // digits for the token and 32 for the install id.
    const auto first = s.PostForm("/trelis/save", form("", ""));
    ASSERT_EQ(first.status, 200) << first.body;
    const json data = first.Json()["data"];
    const std::string token = data["session_token"];
    const std::string installId = data["install_id"];
    EXPECT_TRUE(IsHex(token, 64)) << token;
    EXPECT_TRUE(IsHex(installId, 32)) << installId;

    // Sends back exactly what the first answer issued, as a client would on its next save.
    const auto second = s.PostForm("/trelis/save", form(token, installId));
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(second.Json()["data"]["session_token"], token);

    // Two saves, one session: the second must not have opened its own.
    EXPECT_EQ(s.Count("sessions"), 1);
    const auto rows =
        s.Query("SELECT session_id, game_time, install_id, contaminiated_since, location_id FROM food_state");
    ASSERT_EQ(rows.size(), 2u);
    // Both rows must carry the same session and the issued install id, although the first request
    // sent neither. The game time "3,25" has become "3.25".
    for (const auto& row : rows)
        EXPECT_EQ(row,
                  (Row{std::to_string(SessionIdOf(s, token)), "3.25", installId, "250", "CUTTINGBOARD"}));
    // Reaches the metrics through the session's metric_id, so this also checks that link. Both
    // saves sent metric_data, yet the join must give one row for the one session. Of the three
    // login tokens only anon_token is filled, which gives the auth_type "anon".
    const auto metric = s.Query(
        "SELECT m.device_model, m.touch_support, m.resolution_width, m.dpi, s.auth_type, s.game_id "
        "FROM sessions s JOIN session_metric m ON m.id = s.metric_id");
    ASSERT_EQ(metric.size(), 1u);
    EXPECT_EQ(metric[0], (Row{"phone", "1", "1080", "420.5", "anon", "42"}));
}

// One save of the class DataManager carries a list of items, each with its own class, data and
// times. The package gets a row of its own, whose id is the insert_id of the answer, and the three
// items are spread over three tables: a known class to its table, "string" to events and an
// unknown class to unmapped_rows.
TEST(ResearchSave, ABufferOfSeveralItemsIsOnePackage) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // Each item's data is JSON text and not a nested object, and the whole list is dumped to text
    // again for the form field, so the server has to parse twice to reach a member.
    const json list{{"list",
                     {{{"table_name", "UserAction"},
                       {"data", kUserAction.dump()},
                       {"client_time", 100},
                       {"game_time", 1.0},
                       {"overwrite_existing", false},
                       {"insertId", -1}},
                      {{"table_name", "string"},
                       {"data", R"({"label":"menu","value":"opened"})"},
                       {"client_time", 101},
                       {"game_time", 1.5},
                       {"overwrite_existing", false},
                       {"insertId", -1}},
                      {{"table_name", "Orv.Game.Survey"},
                       {"data", R"({"answer":"yes"})"},
                       {"client_time", 102},
                       {"game_time", 2.0},
                       {"overwrite_existing", false},
                       {"insertId", -1}}}}};
    const auto reply = s.PostForm("/trelis/save", {{"table_name", "DataManager"},
                                                   {"data", list.dump()},
                                                   {"client_time", "103"},
                                                   {"game_time", "2.5"},
                                                   {"gp_version_id", ""},
                                                   {"game_id", "42"},
                                                   {"install_id", "install-1"},
                                                   {"session_token", token},
                                                   {"mturk_token", ""},
                                                   {"auth_token", ""},
                                                   {"anon_token", ""},
                                                   {"trelis_version", "1"}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    const auto packageId = std::to_string(reply.Json()["data"]["insert_id"].get<std::int64_t>());
    // The items name no session of their own; the package takes it from the token in the
    // surrounding form.
    const auto sessionId = std::to_string(SessionIdOf(s, token));
    // The size is the number of items in the list, 3, whatever table each of them went to.
    EXPECT_EQ(s.Query("SELECT id, size, session_id FROM packages"),
              (std::vector<Row>{{packageId, "3", sessionId}}));
    // The times are those of the item, 100 and 1.0, and not the 103 and 2.5 of the surrounding
    // form. The same holds for the two queries below.
    EXPECT_EQ(s.Query("SELECT uid, event_id, client_time, game_time FROM user_action"),
              (std::vector<Row>{{"12", "PICK_UP_OBJECT", "100", "1.0"}}));
    // An event row also keeps the id of the package it came in, so the package must have its id
    // before its events are written.
    EXPECT_EQ(s.Query("SELECT package_id, label, value, client_time, game_time FROM events"),
              (std::vector<Row>{{packageId, "menu", "opened", "101", "1.5"}}));
    EXPECT_EQ(s.Query("SELECT class_name, data, client_time FROM unmapped_rows"),
              (std::vector<Row>{{"Orv.Game.Survey", R"({"answer":"yes"})", "102"}}));
}

// A client that got no answer sends the same request again under the same key. The resend must
// succeed with the first insert_id and add no row, for a JSON save and for a form save alike.
TEST(ResearchSave, AResendWithTheSameIdempotencyKeyStoresOneRow) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    const auto envelope = s.Envelope("UserAction", kUserAction, token);
    const test_support::HttpFields key{{"Idempotency-Key", "row-0001"}};

    const auto first = s.PostJson("/trelis/save", envelope, key);
    const auto again = s.PostJson("/trelis/save", envelope, key);
    ASSERT_EQ(first.status, 200) << first.body;
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.Json()["success"], true);
    EXPECT_EQ(again.Json()["data"]["insert_id"], first.Json()["data"]["insert_id"]);
    // The replayed answer has to be complete, not just a success flag, since the client may never
    // have seen the first one.
    EXPECT_EQ(again.Json()["data"]["install_id"], "install-1");
    EXPECT_EQ(s.Count("user_action"), 1);
    EXPECT_EQ(s.Query("SELECT idempotency_key FROM user_action"), (std::vector<Row>{{"row-0001"}}));

    // The same envelope under a new key is a new row: the key decides what counts as a resend, not
    // equal content.
    const auto other = s.PostJson("/trelis/save", envelope, {{"Idempotency-Key", "row-0002"}});
    EXPECT_NE(other.Json()["data"]["insert_id"], first.Json()["data"]["insert_id"]);
    EXPECT_EQ(s.Count("user_action"), 2);

    // The first form save of the buffered path opens a session; its resend must not open another.
    const test_support::HttpFields form{{"table_name", "string"},
                                        {"data", R"({"label":"l","value":"v"})"},
                                        {"client_time", "5"},
                                        {"game_id", "42"},
                                        {"session_token", ""}};
    // The earlier part of the test already left a session behind, so the check below is relative:
    // one more than before, not one in all.
    const auto sessionsBefore = s.Count("sessions");
    // Both posts have an empty session_token, so without the key each of them would look like the
    // start of a new session.
    const auto formFirst = s.PostForm("/trelis/save", form, {{"Idempotency-Key", "form-1"}});
    const auto formAgain = s.PostForm("/trelis/save", form, {{"Idempotency-Key", "form-1"}});
    ASSERT_EQ(formAgain.status, 200) << formAgain.body;
    EXPECT_EQ(formAgain.Json()["data"]["insert_id"], formFirst.Json()["data"]["insert_id"]);
    // An equal install_id shows that the resend was answered from the first save, because the form
    // sends none and a fresh start could be given another.
    EXPECT_EQ(formAgain.Json()["data"]["install_id"], formFirst.Json()["data"]["install_id"]);
    EXPECT_EQ(s.Count("events"), 1);
    EXPECT_EQ(s.Count("sessions"), sessionsBefore + 1);
}

// Eight threads send the same envelope in five rounds, and all threads use the same key in the
// same round. That makes 40 posts with 5 distinct keys, so 5 rows must remain however the requests
// overlap.
TEST(ResearchSave, ConcurrentResendsOfOneKeyStoreOneRow) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    const auto envelope = s.Envelope("UserAction", kUserAction, token).dump();
    std::vector<std::thread> senders;
    // The start value -2 marks a slot no answer has filled, and -3 below marks an answer without
    // an insert_id. Either one next to a real id fails the final comparison.
    std::vector<std::int64_t> ids(8, -2);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        senders.emplace_back([&, i] {
            // Each thread has its own client, so the requests can really overlap. The client is
            // used directly instead of through PostJson, which is why the api-key header is set by
            // hand.
            test_support::HttpTestClient client(s.Server().BaseUrl());
            for (int round = 0; round < 5; ++round) {
                const auto reply = client.Post("/trelis/save", envelope, "application/json",
                                               {{"api-key", InProcessServer::kApiKey},
                                                {"Idempotency-Key", "shared-" + std::to_string(round)}});
                // Each thread writes only its own element and the vector is not resized while they
                // run, so no lock is needed. Round 0 is enough to compare the answers for one key.
                if (round == 0) ids[i] = reply.Json()["data"].value("insert_id", std::int64_t{-3});
            }
        });
    }
    // All senders must be joined before the counts and ids are read; otherwise saves could still
    // be under way and ids still being written.
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(s.Count("user_action"), 5);
    for (auto id : ids) EXPECT_EQ(id, ids[0]);
}
