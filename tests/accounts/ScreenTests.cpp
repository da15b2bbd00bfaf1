#include <gtest/gtest.h>

#include "accounts/AuthClosedWaiter.h"
#include "accounts/LoaderPanel.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "engine/async/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

using engine::ui::CanvasGroup;

CanvasGroup& Group(std::string_view path) {
    return *AuthPanelTest::Object(path).GetComponent<CanvasGroup>();
}

TEST_F(AuthPanelTest, ScreensCrossFadeAtThirtyFramesASecondAndTheLaterScreenWins) {
    auto& panel = switcher();
    EXPECT_FALSE(auth().gameObject()->activeSelf()) << "hidden until shown";
    auto welcome = panel.ShowScreen(ScreenType::Welcome);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);
    // Half-way through the fade-in, the player asks for another screen.
    world.StepSeconds(0.2);
    auto login = panel.ShowScreen(ScreenType::Login);
    Settle();
    EXPECT_TRUE(welcome.IsCompleted());
    EXPECT_TRUE(login.IsCompleted());
    EXPECT_EQ(Shown(), ScreenType::Login);
    EXPECT_FLOAT_EQ(Group("AuthLoginPanel/Login").alpha(), 1.0f);
    EXPECT_TRUE(Group("AuthLoginPanel/Login").blocksRaycasts());
    EXPECT_FLOAT_EQ(Group("AuthLoginPanel/Welcome").alpha(), 0.0f);
    EXPECT_FALSE(Group("AuthLoginPanel/Welcome").blocksRaycasts()) << "a hidden screen must not catch taps";

    // The same screen again: nothing fades.
    auto again = panel.ShowScreen(ScreenType::Login);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    EXPECT_FLOAT_EQ(Group("AuthLoginPanel/Login").alpha(), 1.0f);

    auto closed = panel.ShowScreen(ScreenType::Default);
    Settle();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_FALSE(auth().gameObject()->activeSelf());
    auto reopened = panel.OpenAuth();
    EXPECT_EQ(engine::Time::targetFrameRate(), 30) << "every opening runs at 30";
    Settle();
    EXPECT_EQ(Shown(), ScreenType::Welcome);
}

TEST_F(AuthPanelTest, AClosedWaiterCompletesOnceAtTheNextClose) {
    auto& panel = switcher();
    int early = 0;
    int between = 0;
    auto count = [](int& n) -> engine::Task<void> {
        Orv::Authentication::AuthClosedWaiter closed;
        co_await closed;
        ++n;
    };
    auto opened = panel.OpenAuth();
    Settle();
    auto earlyWait = count(early);
    auto firstClose = panel.CloseAuth();
    Settle();
    EXPECT_EQ(early, 1);

    auto reopened = panel.OpenAuth();
    Settle();
    auto betweenWait = count(between);
    auto secondClose = panel.CloseAuth();
    Settle();
    EXPECT_EQ(between, 1);
    EXPECT_EQ(early, 1) << "an earlier waiter is not completed again";
    panel.HideAuth();
    EXPECT_EQ(between, 1);
}

TEST_F(AuthPanelTest, APlainMessageReturnsToLoginAndAMessageWithoutButtonsOnlyLeavesByCode) {
    auto& view = *auth().statusView.Get();
    auto shown = view.Show("Hello");
    Settle();
    EXPECT_EQ(Shown(), ScreenType::Message);
    EXPECT_EQ(MessageText(), "Hello");
    EXPECT_EQ(TextOf("AuthLoginPanel/Message/FirstButton/Label"), Text("CloseButton"));
    EXPECT_FALSE(Visible("AuthLoginPanel/Message/SecondButton"));
    Orv::Authentication::StatusViewClosedWaiter waiter(&view);
    auto closed = waiter.Wait();
    Tap("AuthLoginPanel/Message/FirstButton");
    EXPECT_TRUE(closed.IsCompleted());
    EXPECT_EQ(view.userChoice, StatusView::UserChoice::FirstButton);
    EXPECT_EQ(Shown(), ScreenType::Login);

    StatusView::Options silent;
    silent.text = "Working";
    silent.showLoadingAnimation = true;
    silent.firstButtonOptions.show = false;
    auto working = view.Show(silent);
    Settle();
    EXPECT_TRUE(Visible("AuthLoginPanel/Message/Loading"));
    auto stillWaiting = Orv::Authentication::StatusViewClosedWaiter(&view).Wait();
    for (const char* button : {"FirstButton", "SecondButton", "LinkButton"}) {
        EXPECT_FALSE(Visible(std::string("AuthLoginPanel/Message/") + button));
        Tap(std::string("AuthLoginPanel/Message/") + button);
    }
    EXPECT_FALSE(stillWaiting.IsCompleted());
    EXPECT_EQ(Shown(), ScreenType::Message);
}

TEST_F(AuthPanelTest, TheLoaderOfAClosedPanelDoesNotAnimate) {
    auto& panel = switcher();
    auto& loader = *Object("AuthLoginPanel/Loader").GetComponent<Orv::Authentication::LoaderPanel>();
    loader.SetVisible(true);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    EXPECT_FALSE(Group("AuthLoginPanel/Loader").blocksRaycasts());

    auto opened = panel.OpenAuth();
    Settle();
    loader.SetVisible(true);
    EXPECT_TRUE(Group("AuthLoginPanel/Loader").blocksRaycasts());
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Group("AuthLoginPanel/Loader").alpha(), 1.0f);
    loader.SetVisible(false);
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Group("AuthLoginPanel/Loader").alpha(), 0.0f);
    EXPECT_FALSE(Group("AuthLoginPanel/Loader").blocksRaycasts());
}

}  // namespace
}  // namespace accounts_test
