// Batched delivery against a scripted research-data service: the client batches only when the
// token answer advertises it, keeps the rows in order with one batch in flight within the bounds,
// treats each row's result as it treats a one-row answer, and resends a whole batch the service
// did not store. (The fault-injection scenarios run the same against a real server.)
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "ResearchFixture.h"
#include "TestRows.h"
#include "research_client/SaveBatchCapability.h"

namespace velmora_tests {
namespace {

using Orv::DataCollection::DataManager;
using Orv::DataCollection::SaveBatchCapability;
using Orv::DataCollection::TrelisOutboxSender;
using Action = KitchenTestDatabase::UserAction;

// Answers each request with what `answer` makes of it, at the next poll; counts what was in
// flight at once.
class ScriptedTransport : public engine::HttpTransport {
public:
    // Must be set before a poll that has requests to answer. It is called in Poll rather than in
    // Start, so a change made in between applies to requests already waiting.
    std::function<engine::HttpResponse(const engine::HttpRequest&)> answer;
    // Every request started, in order and with resends, kept after it has been answered.
    std::vector<engine::HttpRequest> requests;
    // High-water mark of the queue. It covers requests to any address, so a token request
    // overlapping a batch would show up here too.
    std::size_t mostInFlight = 0;

    void Start(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override {
        requests.push_back(request);
        pending_.push_back({std::move(request), std::move(done)});
        mostInFlight = std::max(mostInFlight, pending_.size());
    }
    void Poll() override {
        // The queue is emptied before the callbacks run, because a callback may call Start, which
        // appends to pending_ and would invalidate the loop's iterators. Requests started that way
        // wait for the next poll.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& [request, done] : due) done(answer(request));
    }
    std::size_t InFlight() const override { return pending_.size(); }

    // Matches on the end of the URL, so "/trelis/save" does not pick up requests to
    // "/trelis/saveBatch". The size check comes first because the unsigned subtraction would wrap
    // for a URL shorter than the ending.
    std::vector<engine::HttpRequest> To(const std::string& pathEnd) const {
        std::vector<engine::HttpRequest> found;
        for (const auto& r : requests)
            if (r.url.size() >= pathEnd.size() &&
                r.url.compare(r.url.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                found.push_back(r);
        return found;
    }

private:
    std::deque<std::pair<engine::HttpRequest, std::function<void(engine::HttpResponse)>>> pending_;
};

engine::HttpResponse Json(long status, const nlohmann::json& body) {
    engine::HttpResponse response;
    response.status = status;
    response.body = body.dump();
    return response;
}

// One row's result within a batch answer. It doubles as the body of a one-row answer, where the
// HTTP status carries the same 200 as the "status" member.
nlohmann::json Stored(long insertId) {
    return {{"success", true},
            {"code", ""},
            {"message", ""},
            {"data", {{"session_token", "sess-1"}, {"install_id", ""}, {"insert_id", insertId}}},
            {"status", 200}};
}

// The uids of a batch request's rows, in order.
std::vector<int> Uids(const engine::HttpRequest& batch) {
    std::vector<int> uids;
    const auto document = nlohmann::json::parse(batch.body);
    for (const auto& row : document.at("rows"))
        uids.push_back(row.at("envelope").at("data").at("uid").get<int>());
    return uids;
}

// Puts the client in front of a ScriptedTransport whose batch answers a test can swap through
// `batch`. SetUp installs a service with the default bounds; a test that needs other bounds, or a
// restarted client, calls Install again.
class BatchTest : public ResearchClientTest {
protected:
    void SetUp() override {
        ResearchClientTest::SetUp();
        StoreSession("anon-token", "anon");
        Install();
    }

    // A fresh process whose service advertises batches of at most `maxRows` rows and
    // `maxBytes` bytes (none when `maxRows` is 0), with `batch` answering the batch requests.
    void Install(std::size_t maxRows = 4, std::size_t maxBytes = 262144) {
        // Install also puts back the default `batch` and a new transport with no recorded
        // requests, so a test's own `batch` has to be assigned after it. `saves` is left as it
        // was.
        DataManager::ResetProcessState(true);
        NewWorld();
        scripted = std::make_shared<ScriptedTransport>();
        // The bounds are captured by value because they are parameters of Install, while `batch`
        // is read through `this` at each request, which lets a test replace it later.
        scripted->answer = [this, maxRows, maxBytes](const engine::HttpRequest& request) {
            if (request.url.ends_with("/trelis/generateSession")) {
                nlohmann::json answer = {{"status", "success"}, {"token", "sess-1"}};
                if (maxRows > 0)
                    answer["capabilities"] = {
                        {"save_batch",
                         {{"path", "saveBatch"}, {"max_rows", maxRows}, {"max_bytes", maxBytes}}}};
                return Json(200, answer);
            }
            if (request.url.ends_with("/trelis/saveBatch")) return batch(request);
            return Json(200, Stored(1));
        };
        // Gives one stored result per row, numbered by position in the batch: three rows get the
        // insert ids 1, 2 and 3.
        batch = [](const engine::HttpRequest& request) {
            nlohmann::json results = nlohmann::json::array();
            for (std::size_t i = 0; i < nlohmann::json::parse(request.body).at("rows").size(); ++i)
                results.push_back(Stored(static_cast<long>(i) + 1));
            return Json(200, {{"success", true}, {"results", results}});
        };
        engine::Http::SetTransport(scripted);
    }

    // Saves rows `first`..`last` in one frame; the tasks of their saves, by uid.
    void Save(int first, int last) {
        Action row;
        row.event_id = KitchenTestDatabase::EventTypes::PICK_UP_OBJECT;
        for (int uid = first; uid <= last; ++uid) {
            row.uid = uid;
            // emplace keeps an existing entry, so saving a uid again without clearing `saves`
            // first would leave the old task in the map.
            saves.emplace(uid, DataManager::Save(row));
        }
        world->StepFrames(1);
    }

    // A faulted task counts as completed as well, so a test still has to look at the results after
    // this turns true.
    bool AllSettled() {
        for (auto& [uid, task] : saves)
            if (!task.IsCompleted()) return false;
        return true;
    }

    std::vector<std::string> DeadLetters() const {
        std::vector<std::string> names;
        // Finds files directly inside any folder named "dead", at whatever depth. Directory
        // iteration has no defined order, hence the sort before the names are compared.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.path().parent_path().filename() == "dead")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::shared_ptr<ScriptedTransport> scripted;
    // Answers requests to /trelis/saveBatch; the other addresses are handled in Install.
    std::function<engine::HttpResponse(const engine::HttpRequest&)> batch;
    std::map<int, engine::Task<DataManager::SaveAnswer>> saves;
};

TEST(SaveBatchCapability, IsReadOnlyFromAUsableAdvertisement) {
    const auto read = [](const std::string& text) {
        return SaveBatchCapability::FromTokenAnswer(nlohmann::json::parse(text));
    };
    const auto ok = read(R"({"status": "success", "token": "t",
        "capabilities": {"save_batch": {"path": "saveBatch", "max_rows": 100, "max_bytes": 262144}}})");
    ASSERT_TRUE(ok);
    // The advertised path takes the place of the last segment of the save address.
    EXPECT_EQ(ok->UrlBeside("http://127.0.0.1:9/trelis/save"), "http://127.0.0.1:9/trelis/saveBatch");
    EXPECT_EQ(ok->maxRows, 100u);
    // Bounds beyond the client's own are cut down to them.
    const auto huge = read(R"({"capabilities": {"save_batch": {"path": "v2/batch", "max_rows": 1000000,
                                                "max_bytes": 99999999999}}})");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->maxRows, SaveBatchCapability::kMaxRows);
    EXPECT_EQ(huge->maxBytes, SaveBatchCapability::kMaxBytes);
    // No capability may come from a missing advertisement, a bound that is zero, absent or a
    // string, or an empty path. The same goes for a path that climbs out of the folder, starts at
    // the root, names another host or carries a query.
    for (
        const char* unusable : {
            R"({"status": "success", "token": "t"})",
            R"({"capabilities": {}})",
            R"({"capabilities": {"save_batch": {"path": "saveBatch", "max_rows": 0, "max_bytes": 10}}})",
            R"({"capabilities": {"save_batch": {"path": "saveBatch", "max_rows": 5}}})",
            R"({"capabilities": {"save_batch": {"path": "", "max_rows": 5, "max_bytes": 10}}})",
            R"({"capabilities": {"save_batch": {"path": "../admin", "max_rows": 5, "max_bytes": 10}}})",
            R"({"capabilities": {"save_batch": {"path": "/elsewhere", "max_rows": 5, "max_bytes": 10}}})",
            R"({"capabilities": {"save_batch": {"path": "http://evil.test/x", "max_rows": 5, "max_bytes": 10}}})",
            R"({"capabilities": {"save_batch": {"path": "saveBatch?x=1", "max_rows": 5, "max_bytes": 10}}})",
            R"({"capabilities": {"save_batch": {"path": "saveBatch", "max_rows": "5", "max_bytes": 10}}})",
        })
        EXPECT_FALSE(read(unusable)) << unusable;
}

TEST_F(BatchTest, WithoutTheAdvertisementEveryRowGoesAloneWithItsKey) {
    Install(0);
    Save(1, 5);
    ASSERT_TRUE(RunUntil([&] { return AllSettled(); }));
    EXPECT_TRUE(scripted->To("/trelis/saveBatch").empty());
    const auto rows = scripted->To("/trelis/save");
    // One request per row, and the loop checks that request i carries uid i + 1, so the order of
    // the saves is kept.
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(nlohmann::json::parse(rows[i].body).at("data").at("uid"), static_cast<int>(i) + 1);
        EXPECT_FALSE(HeaderOf(rows[i], "Idempotency-Key").empty());
        EXPECT_EQ(HeaderOf(rows[i], "Content-Type"), "application/json");
    }
}

TEST_F(BatchTest, RowsLeaveInOrderOneBatchAtATimeWithinTheRowAndByteBounds) {
    struct Case {
        std::size_t maxRows;
        std::size_t maxBytes;
    };
    // The first case is limited by rows and the second by bytes: 100 rows would admit all twelve
    // at once, so there it is the 1500 bytes that must split them.
    for (const Case c : {Case{4, 262144}, Case{100, 1500}}) {
        Install(c.maxRows, c.maxBytes);
        // Install does not clear the map, and the second case reuses the uids 1 to 12, whose
        // finished tasks would otherwise stay and be checked again.
        saves.clear();
        Save(1, 10);
        // These two rows are saved a frame after the first ten, so they join a queue that is
        // already under way and must still come last.
        Save(11, 12);
        ASSERT_TRUE(RunUntil([&] { return AllSettled(); }));
        for (auto& [uid, task] : saves) EXPECT_TRUE(task.GetResult().success) << uid;
        EXPECT_EQ(scripted->mostInFlight, 1u);
        EXPECT_TRUE(scripted->To("/trelis/save").empty());
        std::vector<int> uids;
        std::set<std::string> keys;
        const auto batches = scripted->To("/trelis/saveBatch");
        // Twelve rows at no more than four to a batch need at least three batches.
        EXPECT_GT(batches.size(), 2u);
        for (const auto& request : batches) {
            EXPECT_LE(request.body.size(), c.maxBytes);
            EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/json; charset=utf-8");
            EXPECT_EQ(HeaderOf(request, "api-key"), kApiKey);
            // ordered_json keeps the members as they were written; plain json would sort them by
            // name and hide a change of order.
            const auto rows = nlohmann::ordered_json::parse(request.body).at("rows");
            EXPECT_LE(rows.size(), c.maxRows);
            for (const auto& row : rows) {
                keys.insert(row.at("idempotency_key").get<std::string>());
                // The one-row envelope exactly: its members in their order, under this session.
                std::vector<std::string> members;
                for (const auto& [name, value] : row.at("envelope").items()) members.push_back(name);
                EXPECT_EQ(members,
                          (std::vector<std::string>{
                              "table_name", "data", "client_time", "game_time", "overwrite_existing",
                              "gp_version_id", "game_id", "install_id", "session_token", "mturk_token",
                              "auth_token", "anon_token", "metric_data", "trelis_version"}));
                EXPECT_EQ(row.at("envelope").at("session_token"), "sess-1");
            }
            for (int uid : Uids(request)) uids.push_back(uid);
        }
        // Holds 1 to 12. Equality with the uids collected across the batches shows that no row was
        // lost, repeated or moved.
        std::vector<int> expected(12);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(uids, expected) << c.maxRows << " rows, " << c.maxBytes << " bytes";
        EXPECT_EQ(keys.size(), 12u);
        EXPECT_EQ(TrelisOutboxSender::Current()->PendingRows(), 0u);
    }
}

TEST_F(BatchTest, ARowRefusedForGoodGoesToTheDeadLettersAloneAndTheRestAreStored) {
    // The batch as a whole is answered with 200; the refusals are found in the "status" of the
    // single results, 400 for uid 2 and 409 for uid 3.
    batch = [](const engine::HttpRequest& request) {
        nlohmann::json results = nlohmann::json::array();
        for (int uid : Uids(request)) {
            if (uid == 2)
                results.push_back(
                    {{"success", false}, {"code", "bad_row"}, {"message", "uid 2 is bad"}, {"status", 400}});
            else if (uid == 3)
                results.push_back({{"success", false},
                                   {"code", "key_reused"},
                                   {"message", "another row"},
                                   {"status", 409}});
            else
                results.push_back(Stored(uid));
        }
        return Json(200, {{"success", true}, {"results", results}});
    };
    Save(1, 4);
    ASSERT_TRUE(RunUntil([&] { return AllSettled(); }));
    EXPECT_TRUE(saves.at(1).GetResult().success);
    EXPECT_TRUE(saves.at(4).GetResult().success);
    // Results are numbered by uid here, so insert id 4 shows that the fourth result reached the
    // fourth row despite the two refusals before it.
    EXPECT_EQ(saves.at(4).GetResult().data.insert_id, 4);
    for (int refused : {2, 3}) EXPECT_TRUE(saves.at(refused).IsFaulted()) << refused;
    // The names are padded with zeros, so sorting them as text gives the numeric order.
    EXPECT_EQ(DeadLetters(),
              (std::vector<std::string>{"00000000000000000002.json", "00000000000000000003.json"}));
    EXPECT_EQ(scripted->To("/trelis/saveBatch").size(), 1u) << "nothing of it is sent again";
    EXPECT_EQ(DataManager::RowTallies().at("UserAction").confirmed, 2);
    EXPECT_EQ(TrelisOutboxSender::Current()->PendingRows(), 0u);
    EXPECT_TRUE(log.Contains("uid 2 is bad"));
}

TEST_F(BatchTest, ABatchNotStoredIsSentAgainWholeWithTheSameKeys) {
    int attempt = 0;
    // `inner` copies the default answer before the assignment replaces `batch`. Calling `batch`
    // from inside the lambda would make it call itself without end.
    batch = [&attempt, inner = batch](const engine::HttpRequest& request) {
        ++attempt;
        // Three attempts are played out: a 503, a lost connection, and then the default answer
        // that stores the rows.
        if (attempt == 1)
            return Json(503, {{"success", false}, {"code", "unavailable"}, {"message", "busy"}});
        if (attempt == 2) {
            engine::HttpResponse dropped;  // the answer was lost (the service may have stored it)
            dropped.networkError = true;
            dropped.error = "connection reset";
            return dropped;
        }
        return inner(request);
    };
    Save(1, 3);
    ASSERT_TRUE(RunUntil([&] { return AllSettled(); }));
    for (auto& [uid, task] : saves) EXPECT_TRUE(task.GetResult().success) << uid;
    const auto batches = scripted->To("/trelis/saveBatch");
    ASSERT_EQ(batches.size(), 3u);
    // The bodies must be equal byte for byte, which includes the idempotency keys. Only with these
    // can a service that stored the lost attempt recognise the rows.
    EXPECT_EQ(batches[1].body, batches[0].body);
    EXPECT_EQ(batches[2].body, batches[0].body);
    EXPECT_EQ(Uids(batches[2]), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("HTTP 503: busy"));
}

TEST_F(BatchTest, AServiceThatDoesNotTakeTheBatchAsAWholeGetsTheRowsOneByOne) {
    batch = [](const engine::HttpRequest&) {
        return Json(404, {{"success", false}, {"code", "not_found"}, {"message", "no such endpoint"}});
    };
    Save(1, 3);
    ASSERT_TRUE(RunUntil([&] { return AllSettled(); }));
    for (auto& [uid, task] : saves) EXPECT_TRUE(task.GetResult().success) << uid;
    // The batch address is tried once and then left alone: one batch request, followed by three
    // single saves. A 404 for the batch says nothing against its rows, so there are no dead
    // letters.
    EXPECT_EQ(scripted->To("/trelis/saveBatch").size(), 1u);
    EXPECT_EQ(scripted->To("/trelis/save").size(), 3u);
    EXPECT_TRUE(DeadLetters().empty());
    EXPECT_TRUE(log.Contains("this session's rows are sent one at a time"));
}

// Rows an earlier run left go in batches under that run's session, as its token answer said.
TEST_F(BatchTest, RowsLeftByAnEarlierRunGoInBatchesUnderItsSession) {
    // This run never gets a batch stored, which leaves all five rows for the next start.
    batch = [](const engine::HttpRequest&) {
        return Json(503, {{"success", false}, {"code", "unavailable"}, {"message", "busy"}});
    };
    Save(1, 5);
    // Long enough for the token answer to arrive. The rows must already belong to a session, since
    // the second run is expected to make no token request.
    RunFor(0.1);
    Install();  // the next start; its service answers batches
    TrelisOutboxSender::Start();
    // The new transport has seen nothing of the first run, so the requests checked below all
    // belong to the second.
    ASSERT_TRUE(RunUntil([&] { return TrelisOutboxSender::Current()->PendingRows() == 0; }));
    EXPECT_TRUE(scripted->To("/trelis/save").empty());
    EXPECT_TRUE(scripted->To("/trelis/generateSession").empty()) << "the earlier run keeps its session";
    std::vector<int> uids;
    for (const auto& request : scripted->To("/trelis/saveBatch")) {
        EXPECT_EQ(nlohmann::json::parse(request.body).at("rows").at(0).at("envelope").at("session_token"),
                  "sess-1");
        for (int uid : Uids(request)) uids.push_back(uid);
    }
    // With at most four rows to a batch, the five rows take at least two, and the order has to
    // hold across them.
    EXPECT_EQ(uids, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace velmora_tests
