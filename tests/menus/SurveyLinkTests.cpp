// The survey link of the results scene, played on the packaged "EndScene" through the real input
// path: its caption and address come from the module, "{PID}" carries the participant id safely, and
// only the first press opens the survey and writes the end of the game.
#include <chrono>
#include <deque>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/PersistentData.h"
#include "kitchen/level/PullUrlParameters.h"
#include "menus/MenuComponents.h"
#include "menus/QuerritUrlButton.h"
#include "menus/StudyLinkSettings.h"
#include "research_client/TrelisOutboxSender.h"
#include "telemetry_collector/TrelisCollector.h"
#include "tests/kitchen/results/ResultsFixture.h"
#include "tests/support/LogRecorder.h"

namespace Game::Scripts::V2::testing {
namespace {

using Orv::DataCollection::TrelisOutboxSender;

TEST(QuerritUrlButtonPid, IsSubstitutedAsOneEncodedValue) {
    struct Case {
        std::string link;
        std::optional<std::string> pid;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {"https://s.example/x?pid={PID}&src=1", "ab12-X_.~", "https://s.example/x?pid=ab12-X_.~&src=1"},
             {"https://s.example/x?pid={PID}&src=1", "a&b c", "https://s.example/x?pid=a%26b%20c&src=1"},
             {"https://s.example/x?pid={PID}", "1#frag?x=/@evil.example",
              "https://s.example/x?pid=1%23frag%3Fx%3D%2F%40evil.example"},
             {"https://s.example/x?pid={PID}", "already%20encoded%zz",
              "https://s.example/x?pid=already%20encoded%25zz"},
             {"https://s.example/{PID}/x?id={PID}", "p q", "https://s.example/p%20q/x?id=p%20q"},
             {"https://s.example/x?pid={PID}", "{PID}", "https://s.example/x?pid=%7BPID%7D"},
             {"https://s.example/x?pid={PID}", std::nullopt, "https://s.example/x?pid={PID}"},
             {"https://s.example/x", "abc", "https://s.example/x"},
         }) {
        EXPECT_EQ(QuerritUrlButton::SubstitutePid(c.link, c.pid ? &*c.pid : nullptr), c.expected) << c.link;
    }
}

// A plain link opens on the press itself, before any release (inside the browser's user gesture).
TEST(UrlButton, OpensItsAddressWhenThePointerGoesDown) {
    test_support::TestWorld world;
    engine::ui::UIComponents::Register();
    MenuComponents::Register();
    engine::Input::Install();
    engine::Device::SetScreen(1280, 720, 96.0f);
    world.LoadLayout("Links", R"({"objects": [{"name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}],
      "children": [{"name": "Link", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
        {"type": "Image", "fields": {"raycastTarget": true}},
        {"type": "UrlButton", "fields": {"url": "https://www.example.org/project"}}]}]}]})");
    world.StepFrames(1);
    const int opened = engine::Application::OpenedURLCount();
    engine::Input::SimulatePointerDown({640, 360});
    world.StepFrames(1);
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://www.example.org/project");
    engine::Input::SimulatePointerUp({640, 360});
    world.StepFrames(1);
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    engine::Device::ResetFacts();
}

// Offline, answers every request at once with a refusal: saved rows stay in the outbox of a
// temporary folder. Online, it plays a research data service that stores every row, answering
// one request per frame.
class SwitchableTransport : public engine::HttpTransport {
public:
    bool online = false;

    void Start(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override {
        if (online) {
            queue_.emplace_back(std::move(request), std::move(done));
            return;
        }
        engine::HttpResponse answer;
        answer.networkError = true;
        answer.error = "offline in this test";
        done(std::move(answer));
    }
    void Poll() override {
        if (queue_.empty()) return;
        auto [request, done] = std::move(queue_.front());
        queue_.pop_front();
        engine::HttpResponse answer;
        answer.status = 200;
        answer.body = request.url.ends_with("/trelis/generateSession")
                          ? R"({"status": "success", "token": "sess-1"})"
                          : R"({"success": true, "code": "", "message": "", "status": 200,
                               "data": {"session_token": "sess-1", "install_id": "", "insert_id": 1}})";
        done(std::move(answer));
    }
    std::size_t InFlight() const override { return queue_.size(); }

private:
    std::deque<std::pair<engine::HttpRequest, std::function<void(engine::HttpResponse)>>> queue_;
};

class SurveyLinkTest : public ResultsTest {
protected:
    static constexpr const char* kButton = "FeedbackScreens/ContinueScreen/Card/SurveyButton";
    static constexpr const char* kLink = "https://survey.example.org/s?pid={PID}&src=game";

    SurveyLinkTest() {
        dataRoot_ = std::filesystem::temp_directory_path() /
                    ("velmora-survey-" + std::to_string(std::random_device{}()));
        engine::PersistentData::SetDataPath(dataRoot_);
        engine::Http::SetTransport(transport);
        // Most cases here are about the press itself: the button does not wait for the data.
        StudyLinkSettings settings;
        settings.surveyWaitSeconds = 0.0;
        StudyLinkSettings::Set(settings);
        auto& backoff = TrelisOutboxSender::options().backoff;
        savedBackoff_ = backoff;
        backoff = {0.05, 0.2};
    }
    ~SurveyLinkTest() override {
        // Closed while the recorder still listens: the unsent rows' failures end up there.
        TrelisOutboxSender::Shutdown(false);
        TrelisOutboxSender::options().backoff = savedBackoff_;
        StudyLinkSettings::Reload();
        engine::Http::SetTransport(nullptr);
        engine::PersistentData::SetDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(dataRoot_, ignored);
    }

    // The last level of a module with `link`, played to the results' continue screen.
    void ReachContinueScreen(std::string link, const std::optional<std::string>& pid) {
        StartSession({LevelSpec{1, false}}, 0, std::move(link));
        levels->selectedModule->QuerritLinkText = "Tell us how it went";
        if (pid) PullUrlParameters::Instance()->urlParameters["pid"] = *pid;
        collector = TrelisCollector::Instance();
        PlayRecipeAndLeave();
        TapBackground();
    }
    QuerritUrlButton* button() { return End(kButton)->GetComponent<QuerritUrlButton>(); }

    static std::size_t PendingRows() { return TrelisOutboxSender::Current()->PendingRows(); }
    static void WaitFor(double seconds) {
        StudyLinkSettings settings;
        settings.surveyWaitSeconds = seconds;
        StudyLinkSettings::Set(settings);
    }

    std::shared_ptr<SwitchableTransport> transport = std::make_shared<SwitchableTransport>();
    TrelisCollector* collector = nullptr;
    // The rows saved stay unsent (the transport refuses): keeps their warnings out of the output.
    test_support::LogRecorder log;

private:
    std::filesystem::path dataRoot_;
    Orv::DataCollection::RetryBackoff::Policy savedBackoff_;
};

TEST_F(SurveyLinkTest, TheFirstPressOpensTheSurveyEndsTheGameAndThanksThePlayer) {
    ReachContinueScreen(kLink, "P 7&x=1");
    ASSERT_TRUE(Shown(kButton));
    EXPECT_EQ(TextOf(kButton + std::string("/Label")), "Tell us how it went");
    const int opened = engine::Application::OpenedURLCount();
    const int actions = collector->uid;

    Tap(End(kButton));
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    EXPECT_EQ(engine::Application::LastOpenedURL(),
              "https://survey.example.org/s?pid=P%207%26x%3D1&src=game");
    EXPECT_EQ(collector->uid, actions + 1);
    EXPECT_EQ(collector->userAction.event_id, TrelisCollector::Db::EventTypes::GAME_END);
    EXPECT_EQ(TextOf(kButton + std::string("/Label")), "Thanks for participating");
    EXPECT_TRUE(button()->urlClicked);

    // Later presses do nothing: no second survey tab, no second game end.
    Tap(End(kButton));
    Tap(End(kButton));
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    EXPECT_EQ(collector->uid, actions + 1);
    EXPECT_EQ(TextOf(kButton + std::string("/Label")), "Thanks for participating");
}

TEST_F(SurveyLinkTest, WithoutAParticipantIdTheLinkIsOpenedAsTheModuleGivesIt) {
    ReachContinueScreen(kLink, std::nullopt);
    Tap(End(kButton));
    EXPECT_EQ(engine::Application::LastOpenedURL(), kLink);
}

TEST_F(SurveyLinkTest, AModuleWithoutALinkLeavesTheButtonHiddenAndAsAuthored) {
    ReachContinueScreen("", "abc");
    EXPECT_FALSE(Shown(kButton));
    End(kButton)->SetActive(true);  // started all the same: it keeps what the scene gave it
    world().StepFrames(1);
    EXPECT_TRUE(button()->url.empty());
    EXPECT_NE(TextOf(kButton + std::string("/Label")), "");
    EXPECT_NE(TextOf(kButton + std::string("/Label")), "Tell us how it went");
}

// The survey must not outrun the data: while rows wait in the outbox the button counts them down
// and takes no press; once they are stored it opens the survey.
TEST_F(SurveyLinkTest, TheButtonCountsTheWaitingRowsDownAndOpensOnceTheyAreStored) {
    WaitFor(20.0);
    ReachContinueScreen(kLink, "P7");
    const std::string label = kButton + std::string("/Label");
    const std::size_t waiting = PendingRows();
    ASSERT_GT(waiting, 0u);
    EXPECT_TRUE(button()->waitingForData());
    EXPECT_EQ(TextOf(label), "Saving your results… (" + std::to_string(waiting) + " left)");
    const int opened = engine::Application::OpenedURLCount();
    Tap(End(kButton));
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened);
    EXPECT_FALSE(button()->urlClicked);

    transport->online = true;  // the rows go out one by one, and the count follows them
    std::vector<std::string> shown{TextOf(label)};
    // The sender's retry after the offline spell waits in real time: frames with a moment each.
    for (int frame = 0; frame < 1000 && button()->waitingForData(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world().StepFrames(1);
        if (TextOf(label) != shown.back()) shown.push_back(TextOf(label));
    }
    ASSERT_FALSE(button()->waitingForData());
    // Every count from the first down to one was shown, in order, then the survey's caption.
    ASSERT_EQ(shown.size(), waiting + 1);
    for (std::size_t i = 0; i < waiting; ++i)
        EXPECT_EQ(shown[i], "Saving your results… (" + std::to_string(waiting - i) + " left)");
    EXPECT_EQ(PendingRows(), 0u);
    EXPECT_EQ(TextOf(label), "Tell us how it went");

    Tap(End(kButton));
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://survey.example.org/s?pid=P7&src=game");
    EXPECT_EQ(collector->userAction.event_id, TrelisCollector::Db::EventTypes::GAME_END);
}

TEST_F(SurveyLinkTest, AfterTheBoundedWaitTheButtonOpensWithTheRowsStillKept) {
    WaitFor(2.0);
    ReachContinueScreen(kLink, "P7");
    ASSERT_TRUE(button()->waitingForData());
    world().StepSeconds(1.0);
    EXPECT_TRUE(button()->waitingForData());
    world().StepSeconds(1.5);
    EXPECT_FALSE(button()->waitingForData());
    const std::size_t kept = PendingRows();
    EXPECT_GT(kept, 0u);
    Tap(End(kButton));
    EXPECT_TRUE(button()->urlClicked);
    EXPECT_EQ(PendingRows(), kept + 1) << "the game-end row joins the waiting ones";
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
