// The panel-worker screen of the sign-in panel: the worker-id checks, the stand-alone consent for
// a panel worker, the panel-worker login and what a declined form shows.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "accounts/MTurkView.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "tests/accounts/PanelWorkerLayout.h"

namespace accounts_test {
namespace {

using Orv::Authentication::MTurkView;

class PanelWorkerTest : public AuthPanelTest {
public:
    PanelWorkerTest() {
        UsePanelWithWorkerScreen(root / "resources");
        WriteSettings({"mturk_token"});
        server.Script("/user/mturkLogin", R"({"status": "success", "mturkUser": {"ID": 5, "token": "x"}})");
        shown = StartSignIn();
        // The retirement check answers from loopback in real time.
        StepUntil([this] { return Shown() == ScreenType::MTurk; });
        Settle();
    }

    MTurkView& view() { return *Object("AuthLoginPanel/MTurk").GetComponent<MTurkView>(); }
    engine::ui::InputField& field() {
        return *Object("AuthLoginPanel/MTurk/WorkerId").GetComponent<engine::ui::InputField>();
    }
    engine::ui::Text& status() {
        return *Object("AuthLoginPanel/MTurk/Status").GetComponent<engine::ui::Text>();
    }
    void LogIn(const std::string& typed) {
        field().SetTextWithoutNotify(typed);
        engine::Task<void> login = view().Login();
        Finish(login);
        Settle();
    }

    engine::Task<void> shown;
};

TEST_F(PanelWorkerTest, OpensOnTheWorkerScreen) {
    EXPECT_EQ(Shown(), ScreenType::MTurk);
}

TEST_F(PanelWorkerTest, RefusesUnusableIdsWithoutAskingAnything) {
    struct Case {
        std::string typed;
        const char* key;
    };
    for (const auto& c : std::vector<Case>{
             {"", "PleaseWriteWorkerId"},
             {"    ", "PleaseWriteWorkerId"},
             {" \t\r\n ", "PleaseWriteWorkerId"},
             {std::string(129, 'w'), "WorkerIdTooLong"},
         }) {
        LogIn(c.typed);
        EXPECT_EQ(status().text(), Text(c.key)) << c.key;
        EXPECT_EQ(status().color, (engine::Color{1, 0, 0, 1})) << c.key;
        EXPECT_EQ(Auth::workerId(), "") << c.key;
        EXPECT_EQ(Shown(), ScreenType::MTurk);
    }
    EXPECT_EQ(Text("PleaseWriteWorkerId"), "Please write your worker id");
    EXPECT_TRUE(FakeConsentForm::calls.empty());
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), 0u);
}

TEST_F(PanelWorkerTest, ConsentsThenLogsInWithTheTrimmedIdAndCloses) {
    LogIn("  A1B2-C3 \t");
    ASSERT_EQ(FakeConsentForm::calls, (std::vector<std::pair<int, bool>>{{42, true}}));
    ASSERT_EQ(RequestsTo("/user/mturkLogin"), 1u);
    EXPECT_EQ(server.Last().body, "mturkToken=A1B2-C3");
    EXPECT_EQ(Auth::workerId(), "A1B2-C3");
    EXPECT_TRUE(Auth::IsLoggedIn());
    // The research client reads the worker from the stored session.
    EXPECT_EQ(Auth::session().authType, "mturk_token");
    EXPECT_EQ(Auth::session().token, "A1B2-C3");
    EXPECT_TRUE(Auth::session().hasConsented);
    EXPECT_EQ(Shown(), ScreenType::Default);
    Finish(shown);
}

TEST_F(PanelWorkerTest, LongestIdIsAcceptedAndEncodedInTheBody) {
    const std::string longest = std::string(127, 'w') + "&";
    LogIn(longest);
    ASSERT_EQ(RequestsTo("/user/mturkLogin"), 1u);
    EXPECT_EQ(server.Last().body, "mturkToken=" + std::string(127, 'w') + "%26");
    EXPECT_EQ(Auth::workerId(), longest);
}

TEST_F(PanelWorkerTest, DeclinedOrFailedConsentStaysOnTheScreenInRed) {
    struct Case {
        FakeConsentForm::Outcome outcome;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {FakeConsentForm::Outcome::Decline, Text("ChosenToDecline")},
             {FakeConsentForm::Outcome::Fail, "The consent forms cannot be fetched"},
         }) {
        FakeConsentForm::outcome = c.outcome;
        LogIn("W-77");
        EXPECT_EQ(status().text(), c.message);
        EXPECT_EQ(status().color, (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(Shown(), ScreenType::MTurk);
        // The id stays stored; the platform hears nothing of a worker who did not consent.
        EXPECT_EQ(Auth::workerId(), "W-77");
        EXPECT_EQ(RequestsTo("/user/mturkLogin"), 0u);
        EXPECT_EQ(Auth::session().token, "");
    }
}

TEST_F(PanelWorkerTest, ReturnLogsInOnce) {
    field().SetTextWithoutNotify("W-1");
    engine::EventSystem::SetSelectedGameObject(&Object("AuthLoginPanel/MTurk/WorkerId"));
    field().ActivateInputField();
    // Ends the edit (one login) and is seen by the screen in the same frame (no second one).
    engine::Input::SimulateKeyPress("Return");
    StepUntil([&] { return Shown() == ScreenType::Default; });
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), 1u);
    EXPECT_EQ(FakeConsentForm::calls.size(), 1u);
}

TEST_F(PanelWorkerTest, ButtonLogsIn) {
    field().SetTextWithoutNotify("W-2");
    Tap("AuthLoginPanel/MTurk/LoginButton");
    StepUntil([&] { return Shown() == ScreenType::Default; });
    EXPECT_EQ(RequestsTo("/user/mturkLogin"), 1u);
}

TEST_F(PanelWorkerTest, TabMovesToTheControlBelow) {
    engine::EventSystem::SetSelectedGameObject(&Object("AuthLoginPanel/MTurk/WorkerId"));
    engine::Input::SimulateKeyPress("Tab");
    world.StepFrames(2);
    EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), &Object("AuthLoginPanel/MTurk/LoginButton"));
}

}  // namespace
}  // namespace accounts_test
