// The login flow as a player walks it: the introduction, one screen per form still to agree to,
// the thank-you screen and the finish, with taps on the real buttons and boxes.
#include <gtest/gtest.h>

#include "accounts/ConsentFormView.h"
#include "accounts/LoginView.h"
#include "accounts/StepsManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

using Orv::Authentication::StepsManager;

// Walks a player from login through the consent screens and checks what shows, what is sent and
// when the consent is recorded. The fixture scripts a login that succeeds and three forms: account
// with a required and an optional box, game with none, tos with one required box. SignIn leads to
// the first screen after login, and TapAndWait goes on from there one button at a time. Tests that
// need a shorter path or a refused send change the platform's fields before they sign in.
class ConsentFlowTest : public AuthPanelTest {
public:
    ConsentFlowTest() {
        server.Script(
            "/user/login",
            R"({"status": "success", "userId": 31, "sessionToken": "tok", "email": "player@example.test"})");
        server.Script("/user/email/hasConfirmed", R"({"confirmed": true, "hasTimeLeft": true})");
        consent->forms["account"] = ConsentPlatform::MakeForm(
            "account", {{"data", true}, {"newsletter", false}}, "First.\n\nSecond.");
        consent->forms["game"] = ConsentPlatform::MakeForm("game", {});
        consent->forms["tos"] = ConsentPlatform::MakeForm("tos", {{"terms", true}});
    }
    // Signs in through the welcome and login screens.
    void SignIn() {
        started = StartSignIn();
        Finish(started);
        Tap("AuthLoginPanel/Welcome/LoginButton");
        // An ASSERT in a helper leaves only the helper, so after a failure here the calling test
        // still goes on with its next line.
        ASSERT_EQ(Shown(), ScreenType::Login);
        auto* view = auth().loginView.Get();
        view->email.Get()->SetText("player@example.test");
        view->password.Get()->SetText("hunter2-secret");
        Tap("AuthLoginPanel/Login/LoginButton");
        // Waits for any screen but Login, because where a login leads depends on the forms still
        // to agree to.
        StepUntil([&] { return Shown() != ScreenType::Login; });
        Settle();
    }
    // The checkbox rows on the step screen, in order.
    static std::vector<engine::SceneObject*> Boxes() {
        // Rows marked for destruction can still be children of the parent, so they are skipped;
        // otherwise the rows of the form before would be counted with the new ones. The pointers
        // hold only while the form shows, which is why the tests call this again after each change
        // of screen.
        std::vector<engine::SceneObject*> rows;
        engine::Transform* parent = Object("AuthLoginPanel/ConsentSteps/Checkmarks").transform();
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (!parent->GetChild(i)->gameObject()->IsMarkedForDestroy())
                rows.push_back(parent->GetChild(i)->gameObject());
        return rows;
    }
    static std::string LabelOf(engine::SceneObject* row) {
        return row->transform()->Find("Label")->gameObject()->GetComponent<engine::ui::Text>()->text();
    }
    static bool IsOn(engine::SceneObject* row) { return row->GetComponent<engine::ui::Toggle>()->isOn(); }
    void TapRow(engine::SceneObject* row) {
        // The canvases are updated first so that rows just created have their place before the
        // corners are read. The click goes to the middle between two opposite corners: (100, 40)
        // and (300, 80) give (200, 60).
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto c = dynamic_cast<engine::ui::RectTransform*>(row->transform())->GetWorldCorners();
        engine::Input::SimulateClick({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
        world.StepFrames(1);
        Settle();
    }
    static bool ConsentEnabled() {
        return Object("AuthLoginPanel/ConsentSteps/ConsentButton")
            .GetComponent<engine::ui::Button>()
            ->interactable();
    }
    static std::string ConsentLabel() { return TextOf("AuthLoginPanel/ConsentSteps/ConsentButton/Label"); }
    // Use this only where the tap should change the screen. If `until` already shows, the wait
    // ends at once and proves nothing.
    void TapAndWait(std::string_view path, ScreenType until) {
        Tap(path);
        StepUntil([&] { return Shown() == until; });
        Settle();
    }

    // A member, so that the task outlives SignIn and a test can also start the sign-in by itself.
    engine::Task<void> started;
};

TEST_F(ConsentFlowTest, APlayerAgreesFormByFormAndOnlyThePlayButtonRecordsTheConsent) {
    SignIn();
    ASSERT_EQ(Shown(), ScreenType::ConsentIntro);
    // The five steps are the introduction, the three forms and the thank-you screen.
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentIntro/Steps"),
              Text("Step") + " <b>1</b> " + Text("Of") + " <b>5</b>");

    TapAndWait("AuthLoginPanel/ConsentIntro/NextButton", ScreenType::ConsentAccount);
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentSteps/Header"), "Title account");
    // The form was given with an empty line between its two paragraphs, and the screen shows a
    // single break.
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentSteps/Scroll/Content/Text"), "First.\nSecond.");
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentSteps/Steps"),
              Text("Step") + " <b>2</b> " + Text("Of") + " <b>5</b>");
    ASSERT_EQ(Boxes().size(), 2u);
    // The asterisk marks a required box; the optional one below has its plain label.
    EXPECT_EQ(LabelOf(Boxes()[0]), "* Label data");
    EXPECT_EQ(LabelOf(Boxes()[1]), "Label newsletter");
    // The button depends on the required boxes alone. With data unticked it is off and asks for
    // all fields; ticking data turns it on although newsletter stays off.
    EXPECT_FALSE(ConsentEnabled());
    EXPECT_EQ(ConsentLabel(), Text("AcceptAllFields"));
    TapRow(Boxes()[0]);
    EXPECT_TRUE(ConsentEnabled()) << "the optional box never blocks";
    EXPECT_EQ(ConsentLabel(), Text("IConsent"));

    // A form without boxes can be agreed to at once; back shows the answers given.
    TapAndWait("AuthLoginPanel/ConsentSteps/ConsentButton", ScreenType::ConsentGame);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(ConsentEnabled());
    TapAndWait("AuthLoginPanel/ConsentSteps/BackButton", ScreenType::ConsentAccount);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(IsOn(Boxes()[0]));
    EXPECT_FALSE(IsOn(Boxes()[1]));
    EXPECT_TRUE(ConsentEnabled());
    // Account is agreed to a second time here. That must replace the first answers and not add to
    // them, as only three sends are expected at the end.
    TapAndWait("AuthLoginPanel/ConsentSteps/ConsentButton", ScreenType::ConsentGame);
    TapAndWait("AuthLoginPanel/ConsentSteps/ConsentButton", ScreenType::TermsOfService);
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentSteps/Steps"),
              Text("Step") + " <b>4</b> " + Text("Of") + " <b>5</b>");
    TapRow(Boxes()[0]);
    EXPECT_TRUE(consent->CallsTo("/consent/update").empty()) << "nothing is sent before the last form";
    TapAndWait("AuthLoginPanel/ConsentSteps/ConsentButton", ScreenType::ThankYou);

    const auto sent = consent->CallsTo("/consent/update");
    // One request per form, in the order of the screens. The game form has no boxes but still
    // sends its answer, as an empty list.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(
        sent[0].fields.at("consents"),
        R"([{"name":"data","status":true,"required":false,"gameVersionId":42,"type":"account"},)"
        R"({"name":"newsletter","status":false,"required":false,"gameVersionId":42,"type":"account"}])");
    EXPECT_EQ(sent[1].fields.at("consents"), "[]");
    EXPECT_EQ(sent[2].fields.at("consents"),
              R"([{"name":"terms","status":true,"required":false,"gameVersionId":42,"type":"tos"}])");
    EXPECT_EQ(TextOf("AuthLoginPanel/ThankYou/Steps"),
              Text("Step") + " <b>5</b> " + Text("Of") + " <b>5</b>");
    EXPECT_EQ(TextOf("AuthLoginPanel/ThankYou/Title"), Text("LoggedIn"));
    EXPECT_EQ(TextOf("AuthLoginPanel/ThankYou/Body"), Text("LoginFinalMessage"));
    // The answers have reached the platform by now, yet the session does not count as consented
    // and the user id reads -1. Only the play button changes both, and the id then becomes 31.
    EXPECT_FALSE(Auth::session().hasConsented);
    EXPECT_EQ(Auth::GetUserId(), -1);

    TapAndWait("AuthLoginPanel/ThankYou/PlayButton", ScreenType::Default);
    EXPECT_TRUE(Auth::session().hasConsented);
    EXPECT_EQ(Auth::GetUserId(), 31);
}

TEST_F(ConsentFlowTest, OnlyTheFormsStillToAgreeToAreShownAndBackLeadsToTheIntroduction) {
    // Set before signing in, because the number of steps follows from what the platform says is
    // agreed to. With only tos open there are three: the introduction, tos and the thank-you
    // screen.
    consent->agreed = {{"account", true}, {"game", true}, {"tos", false}};
    SignIn();
    ASSERT_EQ(Shown(), ScreenType::ConsentIntro);
    EXPECT_EQ(TextOf("AuthLoginPanel/ConsentIntro/Steps"),
              Text("Step") + " <b>1</b> " + Text("Of") + " <b>3</b>");
    TapAndWait("AuthLoginPanel/ConsentIntro/NextButton", ScreenType::TermsOfService);
    // The forms already agreed to are skipped on the way back too, so the step before tos is the
    // introduction.
    TapAndWait("AuthLoginPanel/ConsentSteps/BackButton", ScreenType::ConsentIntro);
    TapAndWait("AuthLoginPanel/ConsentIntro/BackButton", ScreenType::Login);
    EXPECT_FALSE(Auth::session().hasConsented);
    EXPECT_TRUE(consent->CallsTo("/consent/update").empty());
}

TEST_F(ConsentFlowTest, AFailedSendStaysOnTheLastFormAndRecordsNoConsent) {
    consent->agreed = {{"account", true}, {"game", true}, {"tos", false}};
    consent->updateStatus = "refused";
    SignIn();
    TapAndWait("AuthLoginPanel/ConsentIntro/NextButton", ScreenType::TermsOfService);
    TapRow(Boxes()[0]);
    Tap("AuthLoginPanel/ConsentSteps/ConsentButton");
    // A refused send changes no screen, so the wait goes by the recorded request. The platform
    // records it when it starts and answers in a later frame, hence the Settle before the checks.
    StepUntil([&] { return consent->CallsTo("/consent/update").size() == 1u; });
    Settle();
    EXPECT_EQ(Shown(), ScreenType::TermsOfService);
    EXPECT_FALSE(Auth::session().hasConsented);
    EXPECT_TRUE(log.Contains("130"));
}

TEST_F(ConsentFlowTest, WhenTheFormsCannotBeFetchedLogInSaysSoAndThenTriesAgain) {
    consent->failForms = true;
    started = StartSignIn();
    Finish(started);
    // The forms are fetched on the way to the login screen, so the failure shows before the player
    // has typed anything.
    Tap("AuthLoginPanel/Welcome/LoginButton");
    StepUntil([&] { return Shown() == ScreenType::Message; });
    Settle();
    EXPECT_NE(MessageText().find("121"), std::string::npos) << MessageText();

    // The failure must not be remembered: once the platform answers again, the same button leads
    // to Login without the panel being opened anew.
    consent->failForms = false;
    Tap("AuthLoginPanel/Message/FirstButton");
    StepUntil([&] { return Shown() == ScreenType::Welcome; });
    Settle();
    Tap("AuthLoginPanel/Welcome/LoginButton");
    StepUntil([&] { return Shown() == ScreenType::Login; });
    EXPECT_EQ(Shown(), ScreenType::Login);
}

TEST(StepsManager, StaysWithinItsStepsAndCountsFromOne) {
    // Three steps have the indexes 0 to 2. Previous at 0 stays at 0, and three calls of Next go to
    // 1, to 2 and then stay at 2.
    StepsManager steps(3);
    steps.Previous();
    EXPECT_EQ(steps.currentStepIndex, 0);
    steps.Next();
    steps.Next();
    steps.Next();
    EXPECT_EQ(steps.currentStepIndex, 2);
}

}  // namespace
}  // namespace accounts_test
