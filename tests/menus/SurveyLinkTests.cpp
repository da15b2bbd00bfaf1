// The survey link of the results scene, played on the packaged "EndScene" through the real input
// path: its caption and address come from the module, "{PID}" carries the participant id safely, and
// only the first press opens the survey and writes the end of the game.
#include <filesystem>
#include <random>

#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/PersistentData.h"
#include "kitchen/level/PullUrlParameters.h"
#include "menus/MenuComponents.h"
#include "menus/QuerritUrlButton.h"
#include "research_client/TrelisOutboxSender.h"
#include "telemetry_collector/TrelisCollector.h"
#include "tests/kitchen/results/ResultsFixture.h"
#include "tests/support/LogRecorder.h"

namespace Game::Scripts::V2::testing {
namespace {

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

// Answers every request at once with a refusal: saved rows stay in the outbox of a temporary folder.
class RefusingTransport : public engine::HttpTransport {
public:
    void Start(engine::HttpRequest, std::function<void(engine::HttpResponse)> done) override {
        engine::HttpResponse answer;
        answer.networkError = true;
        answer.error = "offline in this test";
        done(std::move(answer));
    }
    void Poll() override {}
    std::size_t InFlight() const override { return 0; }
};

class SurveyLinkTest : public ResultsTest {
protected:
    static constexpr const char* kButton = "FeedbackScreens/ContinueScreen/Card/SurveyButton";
    static constexpr const char* kLink = "https://survey.example.org/s?pid={PID}&src=game";

    SurveyLinkTest() {
        dataRoot_ = std::filesystem::temp_directory_path() /
                    ("velmora-survey-" + std::to_string(std::random_device{}()));
        engine::PersistentData::SetDataPath(dataRoot_);
        engine::Http::SetTransport(std::make_shared<RefusingTransport>());
    }
    ~SurveyLinkTest() override {
        // Closed while the recorder still listens: the unsent rows' failures end up there.
        Orv::DataCollection::TrelisOutboxSender::Shutdown(false);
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

    TrelisCollector* collector = nullptr;
    // The rows saved stay unsent (the transport refuses): keeps their warnings out of the output.
    test_support::LogRecorder log;

private:
    std::filesystem::path dataRoot_;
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

}  // namespace
}  // namespace Game::Scripts::V2::testing
