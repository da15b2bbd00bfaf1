// Batches of one-row envelopes: advertised in the token answer, stored in one transaction, answered
// row by row with the one-row answers.
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using platform_server_test::InProcessServer;
using platform_server_test::Row;
using ::testing::HasSubstr;
using json = nlohmann::json;

namespace {

// Rows differ only in uid, so the uid found in the table later tells which of the posted rows was
// stored.
json Action(int uid) {
    return {{"uid", uid},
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
}

// The key travels in the body beside the envelope, because a single Idempotency-Key header could
// not serve several rows.
json BatchRow(const std::string& key, json envelope) {
    return {{"idempotency_key", key}, {"envelope", std::move(envelope)}};
}

// Takes any JSON value as rows, so that a test can also send something that is not a list.
test_support::HttpReply PostBatch(InProcessServer& s, json rows) {
    return s.PostJson("/trelis/saveBatch", json{{"rows", std::move(rows)}});
}

// Collects the status of each row in the order of the results, as distinct from the HTTP status of
// the whole answer. The parsed answer is kept in a local so that it outlives the loop over its
// results.
std::vector<long> Statuses(const test_support::HttpReply& reply) {
    std::vector<long> statuses;
    const json answer = reply.Json();
    for (const auto& result : answer["results"]) statuses.push_back(result["status"].get<long>());
    return statuses;
}

}  // namespace

// The whole object is compared, so a changed path or limit, or an added member, fails here. The
// limits are the ones that the test of refused batches goes beyond, with 101 rows and with more
// than 262144 bytes.
TEST(SaveBatch, TheTokenAnswerAdvertisesIt) {
    InProcessServer s;
    const auto reply = s.PostJson("/trelis/generateSession", {{"game_id", "42"}});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.Json()["capabilities"],
              json::parse(R"({"save_batch": {"path": "saveBatch", "max_rows": 100, "max_bytes": 262144}})"));
}

// Sends four rows, of which the second lacks client_time and the fourth has a key with a space in
// it. The batch as a whole answers 200, and each bad row gets its own 400 while the first and
// third are stored.
TEST(SaveBatch, RefusedRowsAreAnsweredAloneAndTheRestIsStored) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    json missingTime = s.Envelope("UserAction", Action(2), token);
    missingTime.erase("client_time");
    const auto reply = PostBatch(
        s, {BatchRow("b-1", s.Envelope("UserAction", Action(1), token)), BatchRow("b-2", missingTime),
            BatchRow("b-3", s.Envelope("UserAction", Action(3), token)),
            BatchRow("bad key", s.Envelope("UserAction", Action(4), token))});
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Success at the top means that the batch was processed, not that every row was accepted; a
    // client has to look at each result.
    EXPECT_EQ(reply.Json()["success"], true);
    EXPECT_EQ(Statuses(reply), (std::vector<long>{200, 400, 200, 400}));

    const json results = reply.Json()["results"];
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_EQ(results[0]["data"]["session_token"], token);
    EXPECT_EQ(results[0]["data"]["install_id"], "install-1");
    EXPECT_EQ(results[1]["success"], false);
    EXPECT_EQ(results[1]["code"], "bad_request");
    EXPECT_THAT(results[1]["message"].get<std::string>(), HasSubstr("client_time"));
    // A refused row has no data member, so no insert_id can be mistaken for a stored row.
    EXPECT_FALSE(results[1].contains("data"));
    EXPECT_THAT(results[3]["message"].get<std::string>(), HasSubstr("idempotency_key"));
    // In the request's order, each under its own key.
    EXPECT_EQ(s.Query("SELECT id, uid, idempotency_key FROM user_action ORDER BY id"),
              (std::vector<Row>{{results[0]["data"]["insert_id"].dump(), "1", "b-1"},
                                {results[2]["data"]["insert_id"].dump(), "3", "b-3"}}));
}

// Resends whole batches and then mixes known, reused and new keys, checking that each row gets the
// answer it would get alone. The steps build on each other: later batches rely on the keys and
// rows that earlier ones stored.
TEST(SaveBatch, IdempotencyIsPerRow) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    const json first = {BatchRow("k-1", s.Envelope("UserAction", Action(1), token)),
                        BatchRow("k-2", s.Envelope("UserAction", Action(2), token))};
    const auto sent = PostBatch(s, first);
    const auto resent = PostBatch(s, first);
    ASSERT_EQ(resent.status, 200) << resent.body;
    EXPECT_EQ(Statuses(resent), (std::vector<long>{200, 200}));
    // The full results are compared, so the resend must repeat the same insert ids and not just
    // the same statuses.
    EXPECT_EQ(resent.Json()["results"], sent.Json()["results"]);
    EXPECT_EQ(s.Count("user_action"), 2);

    // A key of the one-row path counts in a batch, a key reused for another row is 409 for that row
    // alone, and a key twice in one batch stores once.
    ASSERT_EQ(
        s.PostJson("/trelis/save", s.Envelope("UserAction", Action(3), token), {{"Idempotency-Key", "k-3"}})
            .status,
        200);
    // k-3 was stored by the one-row save with the same content, so it is a resend. k-1 was stored
    // with uid 1 and now comes with 99, which is a conflict. k-4 is new and appears twice, so both
    // entries succeed and share one insert_id.
    const auto mixed = PostBatch(s, {BatchRow("k-3", s.Envelope("UserAction", Action(3), token)),
                                     BatchRow("k-1", s.Envelope("UserAction", Action(99), token)),
                                     BatchRow("k-4", s.Envelope("UserAction", Action(4), token)),
                                     BatchRow("k-4", s.Envelope("UserAction", Action(4), token))});
    ASSERT_EQ(mixed.status, 200) << mixed.body;
    EXPECT_EQ(Statuses(mixed), (std::vector<long>{200, 409, 200, 200}));
    EXPECT_EQ(mixed.Json()["results"][1]["code"], "idempotency_key_reused");
    EXPECT_EQ(mixed.Json()["results"][2]["data"]["insert_id"],
              mixed.Json()["results"][3]["data"]["insert_id"]);
    // The uid 99 is absent: a conflicting row neither replaces the stored one nor adds another.
    EXPECT_EQ(s.Query("SELECT uid FROM user_action ORDER BY id"),
              (std::vector<Row>{{"1"}, {"2"}, {"3"}, {"4"}}));

    // Known and new keys, none twice (the saves of such a batch are sent to the database together):
    // each answered as if it came alone.
    const auto known = PostBatch(s, {BatchRow("k-2", s.Envelope("UserAction", Action(2), token)),
                                     BatchRow("k-5", s.Envelope("UserAction", Action(5), token)),
                                     BatchRow("k-3", s.Envelope("UserAction", Action(98), token)),
                                     BatchRow("k-6", s.Envelope("UserAction", Action(6), token))});
    ASSERT_EQ(known.status, 200) << known.body;
    EXPECT_EQ(Statuses(known), (std::vector<long>{200, 200, 409, 200}));
    // k-2 was the second row of the very first batch, so its answer must equal that batch's second
    // result.
    EXPECT_EQ(known.Json()["results"][0], sent.Json()["results"][1]);
    EXPECT_EQ(s.Query("SELECT uid, idempotency_key FROM user_action WHERE uid > 4 ORDER BY id"),
              (std::vector<Row>{{"5", "k-5"}, {"6", "k-6"}}));
    // Compares the insert_id remembered for each new key with the id of the row stored under it. A
    // mix-up between the rows of one batch would give a 0, and a later resend would then be
    // answered with another row's id.
    EXPECT_EQ(s.Query("SELECT CASE WHEN k.insert_id = u.id THEN 1 ELSE 0 END FROM idempotency_keys k JOIN "
                      "user_action u ON "
                      "u.idempotency_key = k.idempotency_key WHERE k.idempotency_key IN ('k-5', 'k-6')"),
              (std::vector<Row>{{"1"}, {"1"}}));
}

// These faults concern the batch as a whole, so the request itself gets the error status instead
// of a result for each row, and even its valid rows must not be stored.
TEST(SaveBatch, BatchesOutsideTheRulesAreRefusedWholeAndStoreNothing) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // A second session that really exists, so the first case fails for mixing two sessions and not
    // for an unknown one.
    const std::string other = s.NewSessionToken();
    json noToken = s.Envelope("UserAction", Action(2), token);
    noToken.erase("session_token");
    // 101 rows is one more than the advertised max_rows of 100.
    json tooMany = json::array();
    for (int i = 0; i < 101; ++i)
        tooMany.push_back(BatchRow("m-" + std::to_string(i), s.Envelope("UserAction", Action(i), token)));
    // Three rows stay far below the row limit, but their notes alone make 300000 bytes, which is
    // more than 262144.
    json large = json::array();
    for (int i = 0; i < 3; ++i) {
        json action = Action(i);
        action["notes"] = std::string(100000, 'x');
        large.push_back(BatchRow("l-" + std::to_string(i), s.Envelope("UserAction", action, token)));
    }
    struct Case {
        const char* what;
        json rows;
        long status;
        const char* mentions;
    };
    // Taken after both sessions have been opened, so that only the refused batches could change
    // the counts.
    const auto before = s.Counts();
    for (const auto& c : std::vector<Case>{
             {"two sessions",
              {BatchRow("a", s.Envelope("UserAction", Action(1), token)),
               BatchRow("b", s.Envelope("UserAction", Action(2), other))},
              400,
              "different session tokens"},
             {"a row without a token",
              {BatchRow("a", s.Envelope("UserAction", Action(1), token)), BatchRow("b", noToken)},
              400,
              "session_token"},
             {"an unknown session",
              {BatchRow("a", s.Envelope("UserAction", Action(1), "not-issued"))},
              400,
              "not a session"},
             {"no envelope", {{{"idempotency_key", "a"}}}, 400, "envelope"},
             {"101 rows", tooMany, 413, "100 rows (max_rows)"},
             {"over 262144 bytes", large, 413, "262144 body bytes (max_bytes)"},
         }) {
        const auto reply = PostBatch(s, c.rows);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
        EXPECT_EQ(reply.Json()["success"], false) << c.what;
        EXPECT_THAT(reply.Json()["message"].get<std::string>(), HasSubstr(c.mentions)) << c.what;
    }
    // Here rows is a string instead of a list, which must give a 400 as well.
    EXPECT_EQ(PostBatch(s, "not a list").status, 400);
    EXPECT_EQ(s.Counts(), before);
}

// Makes the database fail in the middle of a batch. Unlike a bad row, a storage failure must undo
// the whole batch, so the client can send all of it again.
TEST(SaveBatch, AStorageFailureAnswers503AndStoresNothingOfTheBatch) {
    InProcessServer s;
    const std::string token = s.NewSessionToken();
    // A database that refuses one row part-way through the batch's transaction.
    sqlite3* db = nullptr;
    // Opens the same file through a second connection. The trigger becomes part of the database's
    // schema, so it also applies to the inserts made by the server.
    ASSERT_EQ(sqlite3_open(s.DatabasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse_666 BEFORE INSERT ON user_action WHEN NEW.uid = 666 "
                           "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const auto before = s.Counts();
    // The failing row stands between two good ones: f-1 comes ahead of it in the batch, so
    // unchanged counts show that nothing of that row stays behind either.
    const auto reply = PostBatch(s, {BatchRow("f-1", s.Envelope("UserAction", Action(1), token)),
                                     BatchRow("f-2", s.Envelope("UserAction", Action(666), token)),
                                     BatchRow("f-3", s.Envelope("UserAction", Action(3), token))});
    EXPECT_EQ(reply.status, 503) << reply.body;
    EXPECT_EQ(reply.Json()["code"], "storage_error");
    EXPECT_EQ(s.Counts(), before);
}
