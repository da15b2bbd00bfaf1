/*
 * Runs the data manager against a platform server started for each test and checks three things:
 * the requests recorded by the transport, the answers its tasks give, and the rows in the server's
 * database. Two ways of saving are covered. UserAction rows travel as JSON envelopes with their
 * own keys, while Score items and labelled values go through a buffer and travel as forms. Tasks
 * finish only as the test lets time run, through helpers such as Finish, RunFor and RunUntil.
 * Where a failure is wanted, the client is pointed at an address that does not answer.
 */
#include <gtest/gtest.h>
#include <set>

#include "ResearchFixture.h"
#include "TestRows.h"
#include "engine/async/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "tests/support/PlatformServerFixture.h"

namespace velmora_tests {
namespace {

using Orv::DataCollection::DataManager;
using Action = KitchenTestDatabase::UserAction;
using Event = KitchenTestDatabase::EventTypes;

// Returns the first form field of that name. The marker for a missing field keeps it apart from
// one sent empty, a difference several tests depend on.
std::string Field(const engine::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : FormFields(request.body))
        if (key == name) return value;
    return "<absent>";
}

// Owns one server per test. The base fixture is set up first and torn down first, so the client is
// gone before the server it talks to.
class DataManagerTest : public ResearchClientTest {
protected:
    void SetUp() override {
        ResearchClientTest::SetUp();
        test_support::PlatformServerFixture::Options options;
        // The version that AfterARetiredAnswerTheBufferedPathSendsNothingMore puts into its
        // settings.
        options.retiredVersions = {4242};
        options.extraConfig = R"({"save_batch": false})";  // these tests read the one-row envelope
        server = std::make_unique<test_support::PlatformServerFixture>(options);
        server->Start();
        PointAt(server->BaseUrl());
    }
    void TearDown() override {
        ResearchClientTest::TearDown();
        server.reset();
    }

    // Ordered by row id, so the list shows the order in which the server stored the rows. The
    // values come back as text.
    std::vector<std::string> StoredUids() {
        return ReadColumn(server->DatabasePath(), "SELECT uid FROM user_action ORDER BY id");
    }

    std::unique_ptr<test_support::PlatformServerFixture> server;
};

TEST_F(DataManagerTest, WithResearchDataSwitchedOffNothingIsSentOrStored) {
    // Passing true switches the research data off.
    WriteTrelisSettings(true);
    auto row = DataManager::Save(Action{});
    // Complete straight after the call, with no frame run, and it counts as a success although
    // nothing was stored; the insert id -1 tells the difference.
    ASSERT_TRUE(row.IsCompleted());
    const auto answer = row.GetResult();
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.code, "trelis disabled");
    EXPECT_EQ(answer.data.insert_id, -1);
    EXPECT_EQ(answer.data.session_token, std::optional<std::string>("trelis disabled"));
    auto buffered = DataManager::Save(Score{});
    EXPECT_EQ(Finish(buffered), -1);
    // Gives background work the time to send something, so that the empty request list below means
    // more than that nothing has run yet.
    RunFor(0.3);
    EXPECT_TRUE(transport->requests.empty());
    // The folder "-1" is named after the user id the manager reports when nobody is signed in.
    EXPECT_FALSE(
        std::filesystem::exists(DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "outbox"));
}

TEST_F(DataManagerTest, SavesMadeAtOnceShareOneTokenRequestAndKeepTheValuesOfTheirCall) {
    StoreSession("anon-session-token", "anon");
    Action row;
    row.event_id = Event::GAME_START;
    std::vector<engine::Task<DataManager::SaveAnswer>> saves;
    for (int uid = 1; uid <= 3; ++uid) {
        row.uid = uid;
        saves.push_back(DataManager::Save(row));
    }
    row.uid = 99;  // changed after the calls: must not reach the service
    row.event_id = Event::PICK_UP_OBJECT;
    for (auto& save : saves) {
        const auto answer = Finish(save);
        EXPECT_TRUE(answer.success);
        EXPECT_GT(answer.data.insert_id, 0);
    }
    // The three saves start before any token has come back, so they have to share the one request
    // instead of each making its own.
    EXPECT_EQ(RequestsTo("/trelis/generateSession").size(), 1u);
    const auto posts = RequestsTo("/trelis/save");
    ASSERT_EQ(posts.size(), 3u);
    std::set<std::string> keys;
    for (int i = 0; i < 3; ++i) {
        // Parsed with ordered_json, since the comparison of the member names below is also one of
        // their order.
        const auto body = nlohmann::ordered_json::parse(posts[i].body);
        std::vector<std::string> members;
        for (const auto& [name, value] : body.items()) members.push_back(name);
        EXPECT_EQ(members, (std::vector<std::string>{
                               "table_name", "data", "client_time", "game_time", "overwrite_existing",
                               "gp_version_id", "game_id", "install_id", "session_token", "mturk_token",
                               "auth_token", "anon_token", "metric_data", "trelis_version"}));
        EXPECT_EQ(body["table_name"], "UserAction");
        EXPECT_EQ(body["data"]["uid"], i + 1);
        EXPECT_EQ(body["data"]["event_id"], "GAME_START");
        EXPECT_EQ(body["overwrite_existing"], false);
        EXPECT_EQ(body["gp_version_id"], "");
        EXPECT_EQ(body["game_id"], "42");
        EXPECT_EQ(body["install_id"], "");
        EXPECT_TRUE(body["session_token"].is_string());
        EXPECT_EQ(body["mturk_token"], "");
        EXPECT_EQ(body["auth_token"], "");
        EXPECT_EQ(body["anon_token"], "anon-session-token");
        // metric_data is a string that itself holds JSON, so it is taken out as text and parsed a
        // second time.
        EXPECT_EQ(nlohmann::json::parse(body["metric_data"].get<std::string>())["device_model"],
                  engine::Device::Model());
        EXPECT_EQ(body["trelis_version"], "2.0");
        // Both times are in milliseconds, so the tolerance of 60000 is one minute.
        EXPECT_NEAR(static_cast<double>(body["client_time"].get<std::int64_t>()),
                    static_cast<double>(DataManager::GetUnixTimestampMillis()), 60000.0);
        EXPECT_EQ(HeaderOf(posts[i], "Content-Type"), "application/json");
        EXPECT_EQ(HeaderOf(posts[i], "api-key"), kApiKey);
        keys.insert(HeaderOf(posts[i], "Idempotency-Key"));
    }
    EXPECT_EQ(keys.size(), 3u);
    // The stored uids are those at the time of each call, 1 to 3, and the 99 assigned afterwards
    // appears nowhere.
    EXPECT_EQ(StoredUids(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ReadColumn(server->DatabasePath(), "SELECT event_id FROM user_action ORDER BY id"),
              (std::vector<std::string>{"GAME_START", "GAME_START", "GAME_START"}));
    // Tokens never reach the log.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("anon-session-token"), std::string::npos) << line.text;
}

TEST_F(DataManagerTest, RunsWithoutAnySignInModule) {
    auto save = DataManager::Save(Action{});
    EXPECT_TRUE(Finish(save).success);
    const auto body = nlohmann::json::parse(RequestsTo("/trelis/save").at(0).body);
    // Without a sign-in module the three tokens are sent as empty strings rather than left out,
    // and the row is still stored.
    EXPECT_EQ(body["mturk_token"], "");
    EXPECT_EQ(body["auth_token"], "");
    EXPECT_EQ(body["anon_token"], "");
    EXPECT_EQ(DataManager::GetUserId(), -1);
    EXPECT_FALSE(DataManager::IsMTurkLogin());
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "OrvLocalStorageForDataCollection" / "-1"));
}

// Follows one item and then two through the buffered path. A lone item is sent under its own type
// name with its data as the field; several are wrapped in a list under the table name
// "DataManager".
TEST_F(DataManagerTest, ABufferOfOneKeepsItsTableNameAndOfTwoTravelsAsDataManager) {
    Score score;
    score.points = 7;
    auto single = DataManager::Save(score);
    EXPECT_GT(Finish(single), 0);
    auto& manager = *DataManager::Instance();
    // Append takes a whole item or a label with a value. Both stay in the buffer until FlushAsync
    // sends them in one form.
    manager.Append(score).Append("clicked", 3);
    auto both = manager.FlushAsync();
    EXPECT_GT(Finish(both), 0);

    const auto forms = RequestsTo("/trelis/save");
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(Field(forms[0], "table_name"), "velmora_tests.Score");
    EXPECT_EQ(Field(forms[0], "data"), R"({"points":7,"level":""})");
    // Form fields are text, so the flag reads "False" here, where the one-row envelope has a JSON
    // false. The list form below has no such field.
    EXPECT_EQ(Field(forms[0], "overwrite_existing"), "False");
    EXPECT_EQ(Field(forms[1], "table_name"), "DataManager");
    EXPECT_EQ(Field(forms[1], "overwrite_existing"), "<absent>");
    const auto list = nlohmann::json::parse(Field(forms[1], "data"))["list"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["table_name"], "velmora_tests.Score");
    EXPECT_EQ(list[1]["table_name"], "string");
    // A labelled value becomes an item of the table "string", with the number 3 turned into text.
    EXPECT_EQ(list[1]["data"], R"({"label":"clicked","value":"3"})");
    std::vector<std::string> order;
    for (const auto& [key, value] : FormFields(forms[0].body)) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"table_name", "data", "client_time", "game_time",
                                               "overwrite_existing", "gp_version_id", "game_id", "install_id",
                                               "session_token", "mturk_token", "auth_token", "anon_token",
                                               "metric_data", "trelis_version"}));
    // The first answer brought an installation id and a session: later forms carry them, and no
    // device description any more.
    EXPECT_FALSE(DataManager::installId().empty());
    EXPECT_EQ(Field(forms[1], "install_id"), DataManager::installId());
    EXPECT_NE(Field(forms[1], "session_token"), "");
    EXPECT_EQ(Field(forms[1], "metric_data"), "<absent>");
    // Two forms make two calls, although the second carried two items.
    EXPECT_EQ(manager.serverCalls(), 2);
}

TEST_F(DataManagerTest, SignInTypesChooseTheOneTokenTheFormCarries) {
    FakeSignIn signIn;
    // All three tokens are filled in, so an empty field below can only come from the choice of
    // sign-in types and not from a missing token.
    signIn.sessionToken = "wp-token";
    signIn.mturkToken = "worker-7";
    signIn.anonToken = "anon-token";
    RegisterSignIn(signIn);
    struct Case {
        std::vector<std::string> types;
        std::string mturk, auth, anon;
    };
    // With two types set, "wp" goes before "anon", and "mturk_token" goes before "anon" even when
    // it is listed after it. The tokens not chosen are sent empty.
    for (const auto& c : std::vector<Case>{{{"anon"}, "", "", "anon-token"},
                                           {{"wp", "anon"}, "", "wp-token", ""},
                                           {{"anon", "mturk_token"}, "worker-7", "", ""}}) {
        WriteSettings(c.types);
        const auto fields = DataManager::FormatParams(Orv::DataCollection::BufferedData{{{}}});
        EXPECT_EQ(fields.at("mturk_token"), c.mturk);
        EXPECT_EQ(fields.at("auth_token"), c.auth);
        EXPECT_EQ(fields.at("anon_token"), c.anon);
    }
    // No type at all is an error: FormatParams throws, and FAIL catches the case where it returns
    // instead.
    WriteSettings({});
    try {
        DataManager::FormatParams(Orv::DataCollection::BufferedData{{{}}});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "This game version has no authentication type set");
    }
}

TEST_F(DataManagerTest, TimeSpentPausedIsLeftOutOfGameTime) {
    FakeSignIn signIn;
    RegisterSignIn(signIn);
    auto* manager = DataManager::Instance();
    world->StepSeconds(2.0);
    engine::Application::RaisePause(true);
    world->StepSeconds(10.0);
    engine::Application::RaisePause(false);
    world->StepSeconds(1.0);
    // Two seconds active, ten paused and one active put the real clock about 13 seconds on and
    // game time about 3.
    const double real = engine::Time::realtimeSinceStartup();
    EXPECT_NEAR(manager->GetUnPausedGameTime(), real - 10.0, 0.05);
    // Counted before the focus events below, so the one validation belongs to the end of the
    // pause.
    EXPECT_EQ(signIn.validations, 1) << "becoming active again checks the session";
    engine::Application::RaiseFocus(false);
    world->StepSeconds(3.0);
    // Compared with the clock as read before the focus was lost, which shows that game time stood
    // still for those three seconds.
    EXPECT_NEAR(manager->GetUnPausedGameTime(), real - 10.0, 0.05) << "no time passes while inactive";
    engine::Application::RaiseFocus(true);
    // The time left out is now 10 + 3 = 13 seconds, taken from the clock as it reads after the
    // focus has returned.
    EXPECT_NEAR(manager->GetUnPausedGameTime(), engine::Time::realtimeSinceStartup() - 13.0, 0.05);
}

TEST_F(DataManagerTest, AfterARetiredAnswerTheBufferedPathSendsNothingMore) {
    // 4242 is the version the server was set up to treat as retired.
    WriteSettings({"anon"}, "All", 4242);
    auto refused = DataManager::Save(Score{});
    EXPECT_EQ(FailureOf(refused), "[Server error] retired");
    EXPECT_TRUE(DataManager::rejectedByBackend);
    EXPECT_TRUE(log.Contains("Failed request to trelis data. Server error: retired"));
    // Taken after the refusal, so that any later request at all would change the count.
    const auto sent = transport->requests.size();
    auto later = DataManager::Save(Score{});
    // A save made after the refusal ends with -1 instead of an error, and no request goes out for
    // it.
    EXPECT_EQ(Finish(later), -1);
    RunFor(0.5);  // the resend loop drops the refused item without asking again
    EXPECT_EQ(transport->requests.size(), sent);
}

TEST_F(DataManagerTest, ItemsTheControllerHoldsBackWaitForTheNextSend) {
    DataManager::Instance();  // a waking manager resets the controller
    // With a frequency of 3, the first two saves are held back and answered with -1, and the third
    // goes out.
    DataManager::UploadFC().CommitUploadFrequency(3);
    Score a, b, c;
    a.points = 1;
    b.points = 2;
    c.points = 3;
    auto first = DataManager::Save(a);
    auto second = DataManager::Save(b);
    EXPECT_EQ(Finish(first), -1);
    EXPECT_EQ(Finish(second), -1);
    auto third = DataManager::Save(c);
    EXPECT_GT(Finish(third), 0);
    // The third save sends its own item alone; it does not take the two held items along.
    EXPECT_EQ(RequestsTo("/trelis/save").size(), 1u);
    // Sends what was held back as one form, with the items in the order of their saves.
    auto rest = DataManager::Instance()->SendBufferedData();
    EXPECT_GT(Finish(rest), 0);
    const auto forms = RequestsTo("/trelis/save");
    ASSERT_EQ(forms.size(), 2u);
    const auto list = nlohmann::json::parse(Field(forms[1], "data"))["list"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["data"], R"({"points":1,"level":""})");
    EXPECT_EQ(list[1]["data"], R"({"points":2,"level":""})");
}

TEST_F(DataManagerTest, FailedBufferedItemsAreKeptOnDiskAndResentTogetherInOrder) {
    // Nothing is expected to listen on this port, so each send fails as a connection and not as an
    // answer from a server.
    PointAt("http://127.0.0.1:1");
    Score a, b;
    a.points = 1;
    b.points = 2;
    auto first = DataManager::Save(a);
    auto second = DataManager::Save(b);
    EXPECT_NE(FailureOf(first), "");
    EXPECT_NE(FailureOf(second), "");
    // On disk at once, not only at the resend loop's next turn.
    const auto file = DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "trelis.data";
    EXPECT_EQ(engine::ReadJsonFile(file)["list"].size(), 2u);

    // Leaves the first failed sends of the two items out of the count, so that the loop below
    // looks at resends alone.
    const auto before = RequestsTo("/trelis/save").size();
    // Waits for two rounds of the resend loop: a single one would not show that the items survive
    // a failed resend together and in order.
    ASSERT_TRUE(RunUntil([&] { return RequestsTo("/trelis/save").size() >= before + 2; }));
    const auto sends = RequestsTo("/trelis/save");
    for (auto resend = sends.begin() + static_cast<long>(before); resend != sends.end(); ++resend) {
        EXPECT_EQ(Field(*resend, "table_name"), "DataManager");
        const auto list = nlohmann::json::parse(Field(*resend, "data"))["list"];
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0]["data"], R"({"points":1,"level":""})");
        EXPECT_EQ(list[1]["data"], R"({"points":2,"level":""})");
    }
    // While a resend is under way the items may be out of the list, so the test waits for them to
    // return to it.
    EXPECT_TRUE(RunUntil([] { return DataManager::Instance()->dataThatFailedToBeSent.list.size() == 2; }));

    PointAt(server->BaseUrl());
    ASSERT_TRUE(RunUntil([] { return DataManager::Instance()->dataThatFailedToBeSent.list.empty(); }));
    // The list in memory can be empty before the file has been written again, so the file is
    // waited for separately. The result is ignored because the next line checks the same thing.
    RunUntil([&] { return engine::ReadJsonFile(file)["list"].empty(); }, 10);
    EXPECT_TRUE(engine::ReadJsonFile(file)["list"].empty());
    // Exactly two rows after all those attempts: neither item was lost and neither was stored
    // twice.
    EXPECT_EQ(ReadColumn(server->DatabasePath(), "SELECT class_name FROM unmapped_rows ORDER BY id"),
              (std::vector<std::string>{"velmora_tests.Score", "velmora_tests.Score"}));
}

TEST_F(DataManagerTest, ACorruptUnsentFileAtStartGivesAnEmptyListAndOneLogLine) {
    const auto folder = DataFolder() / "OrvLocalStorageForDataCollection" / "-1";
    std::filesystem::create_directories(folder);
    // JSON cut off in the middle. The temporary stream closes at the end of the statement, so the
    // text is on disk before the manager reads it.
    std::ofstream(folder / "trelis.data") << "{\"list\": [";
    EXPECT_TRUE(DataManager::Instance()->dataThatFailedToBeSent.list.empty());
    EXPECT_EQ(log.Count("Failed to deserialize local storage into BufferedData"), 1);
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        setAside |= entry.path().filename().string().rfind("trelis.data.corrupt-", 0) == 0;
    EXPECT_TRUE(setAside);
}

// Closing the game with rows still unsent is no failure: the rows stay on disk for the next start.
TEST_F(DataManagerTest, RowsUnsentWhenTheGameClosesEndTheirSavesUnconfirmedAndStayStored) {
    PointAt("http://127.0.0.1:1");
    auto first = DataManager::Save(Action{});
    auto second = DataManager::Save(Action{});
    RunFor(0.2);
    // A server that cannot be reached leaves a row's save open, unlike a buffered item, whose task
    // fails at once.
    ASSERT_FALSE(first.IsCompleted());

    // Stands for closing the game and starting it again. The open tasks must end here without a
    // fault, or whoever awaits them would see closing the game as an error.
    Restart(false);
    for (auto* save : {&first, &second}) {
        ASSERT_TRUE(save->IsCompleted());
        ASSERT_FALSE(save->IsFaulted());
        EXPECT_FALSE(save->GetResult().success);  // never reported as stored
    }
    EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(engine::LogSeverity::Information, "2 rows not sent yet stay stored"), 1);
    EXPECT_EQ(DataManager::RowTallies().count("Action"), 0u);  // a fresh process counts anew
    // The sender of the new run finds both rows in what the earlier run left on disk.
    EXPECT_EQ(Orv::DataCollection::TrelisOutboxSender::Current()->PendingRows(), 2u);
}

}  // namespace
}  // namespace velmora_tests
