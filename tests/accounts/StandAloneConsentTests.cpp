// The stand-alone consent form as Auth::ShowConsent shows it, tapped through by a player: the
// forms still to agree to in the order account, tos, game, each sent when accepted, and a decline
// that explains itself and sends nothing.
#include <gtest/gtest.h>

#include "accounts/ConsentFormDeclinedException.h"
#include "accounts/ConsentProgressBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

using Orv::Authentication::ConsentFormDeclinedException;
using Orv::Authentication::ConsentProgressBar;

// Puts three forms on a fake consent platform, starts ShowConsent and drives the panel by taps.
// ShowConsent's task stays open while the player decides, so a test taps, steps frames until the
// panel has changed, and finishes the task before looking at its result. Outcomes are read in
// three places: the panel objects below this path, the calls the platform recorded, and the static
// session of Auth.
constexpr const char* kForm = "AuthLoginPanel/Consent/ConsentForm";

class StandAloneConsentTest : public AuthPanelTest {
public:
    StandAloneConsentTest() {
        // The flag beside each box says whether it must be ticked before the form can be accepted:
        // "data" blocks, "news" in the tos form does not.
        consent->forms["account"] = ConsentPlatform::MakeForm("account", {{"data", true}});
        consent->forms["game"] = ConsentPlatform::MakeForm("game", {});
        // The blank line in this text is deliberate: the panel is expected to show "A.\n\nB." as
        // "A.\nB.".
        consent->forms["tos"] =
            ConsentPlatform::MakeForm("tos", {{"terms", true}, {"news", false}}, "A.\n\nB.");
    }
    // Opens the panel and asks for consent; answers once the first form is up.
    engine::Task<void> AskForConsent() {
        started = StartSignIn();
        Finish(started);
        Store(SignedIn("tok", false));
        engine::Task<void> asked = auth().ShowConsent();
        // Waits for either outcome. When all forms are already agreed to, the task completes and
        // the button never shows, so waiting for the button alone would not end.
        StepUntil([&] { return asked.IsCompleted() || Visible(Path("AcceptButton")); });
        Settle();
        return asked;
    }
    static std::string Path(const std::string& rest) { return std::string(kForm) + "/" + rest; }
    static std::string Header() { return TextOf(Path("Header")); }
    static std::string AcceptLabel() { return TextOf(Path("AcceptButton/Label")); }
    static bool AcceptEnabled() {
        return Object(Path("AcceptButton")).GetComponent<engine::ui::Button>()->interactable();
    }
    static ConsentProgressBar& Bar() { return *Object(Path("Progress")).GetComponent<ConsentProgressBar>(); }
    // The bar is filled by scaling it horizontally, so this is current divided by total: form 1 of
    // 3 gives about 0.333.
    static float FillScale() { return Object(Path("Progress/Fill")).transform()->localScale().x; }
    // Rows of the previous form can still be children while they are marked for destruction.
    // Counting them would give the game form, which has no boxes, the two rows of tos.
    static std::vector<engine::SceneObject*> Boxes() {
        std::vector<engine::SceneObject*> rows;
        engine::Transform* parent = Object(Path("Checkmarks")).transform();
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (!parent->GetChild(i)->gameObject()->IsMarkedForDestroy())
                rows.push_back(parent->GetChild(i)->gameObject());
        return rows;
    }
    // Clicks by position, as a player would. The layout is forced first so that the corners are
    // current; corners 0 and 2 are opposite, so their average is the middle: (10, 20) and (110,
    // 60) give (60, 40). The frame afterwards lets the click be handled.
    void TapRow(engine::SceneObject* row) {
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto c = dynamic_cast<engine::ui::RectTransform*>(row->transform())->GetWorldCorners();
        engine::Input::SimulateClick({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
        world.StepFrames(1);
        Settle();
    }
    // Lists the form types in the order the platform was asked about them, which also shows where
    // the asking stopped.
    std::vector<std::string> TypesAsked() const {
        std::vector<std::string> types;
        for (const auto& call : consent->CallsTo("/consent/hasConsented"))
            types.push_back(call.fields.at("type"));
        return types;
    }

    // Held by the fixture, so the sign-in task lives as long as the test and not just as long as
    // AskForConsent.
    engine::Task<void> started;
};

TEST_F(StandAloneConsentTest, AgreedFormsAreSkippedAndTheOthersShownAndSentInTheOrderAccountTosGame) {
    consent->agreed = {{"account", true}, {"tos", false}, {"game", false}};
    engine::Task<void> asked = AskForConsent();
    ASSERT_FALSE(asked.IsCompleted());
    EXPECT_EQ(Shown(), ScreenType::Consent);
    EXPECT_EQ(Header(), "Title tos");
    EXPECT_EQ(TextOf(Path("Scroll/Content/Text")), "A.\nB.");
    EXPECT_EQ(Bar().total, 3) << "every form shown to players counts, the agreed one too";
    EXPECT_EQ(Bar().current, 1);
    EXPECT_NEAR(FillScale(), 1.0f / 3.0f, 1e-4);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_FALSE(AcceptEnabled());
    EXPECT_EQ(AcceptLabel(), Text("AcceptAllFields"));
    TapRow(Boxes()[0]);
    EXPECT_TRUE(AcceptEnabled()) << "the optional box never blocks";
    EXPECT_EQ(AcceptLabel(), Text("Accept"));

    Tap(Path("AcceptButton"));
    // The next form comes up only some frames after the tap, so the header is the signal that the
    // change is done.
    StepUntil([&] { return Header() == "Title game"; });
    Settle();
    auto sent = consent->CallsTo("/consent/update");
    ASSERT_EQ(sent.size(), 1u) << "each accepted form is sent at once";
    // Unticked boxes are sent too, with status false, and each entry repeats the type of its form.
    EXPECT_EQ(sent[0].fields.at("consents"),
              R"([{"name":"terms","status":true,"required":false,"gameVersionId":42,"type":"tos"},)"
              R"({"name":"news","status":false,"required":false,"gameVersionId":42,"type":"tos"}])");
    EXPECT_EQ(Bar().current, 2);
    EXPECT_NEAR(FillScale(), 2.0f / 3.0f, 1e-4);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(AcceptEnabled()) << "a form without boxes can be accepted at once";
    EXPECT_FALSE(Auth::session().hasConsented) << "not before the last form is sent";

    Tap(Path("AcceptButton"));
    Finish(asked);
    EXPECT_FALSE(asked.IsFaulted());
    // Account is asked about although it was agreed to: the answer is what lets the form be
    // skipped.
    EXPECT_EQ(TypesAsked(), (std::vector<std::string>{"account", "tos", "game"}));
    sent = consent->CallsTo("/consent/update");
    ASSERT_EQ(sent.size(), 2u);
    // A form without boxes is still sent when accepted, with an empty list.
    EXPECT_EQ(sent[1].fields.at("consents"), "[]");
    EXPECT_TRUE(Auth::session().hasConsented);
    EXPECT_EQ(Auth::GetUserId(), 31);
}

TEST_F(StandAloneConsentTest, DecliningExplainsWaitsForAcknowledgedAndSendsNothing) {
    // No agreement is set up here, so a form the platform has no entry for counts as still to be
    // agreed to.
    engine::Task<void> asked = AskForConsent();
    ASSERT_EQ(Header(), "Title account");
    // Ticking the required box first shows that a decline sends nothing even when the form could
    // have been accepted.
    TapRow(Boxes()[0]);
    Tap(Path("DenyButton"));
    EXPECT_EQ(Header(), Text("ChosenToDeclineHeader"));
    EXPECT_EQ(TextOf(Path("Scroll/Content/Text")), Text("ChosenToDeclineBody"));
    EXPECT_FALSE(Visible(Path("DenyButton")));
    EXPECT_FALSE(Visible(Path("Checkmarks")));
    EXPECT_FALSE(Visible(Path("Progress")));
    // The explanation reuses the form: header, text and label are replaced, and the accept button
    // now acknowledges the decline.
    EXPECT_EQ(AcceptLabel(), Text("Acknowledged"));
    EXPECT_TRUE(AcceptEnabled());
    world.StepSeconds(2.0);
    EXPECT_FALSE(asked.IsCompleted()) << "waits for the player";

    Tap(Path("AcceptButton"));
    Finish(asked);
    // The decline reaches the caller as an exception kept in the task, thrown when the result is
    // fetched.
    EXPECT_THROW(asked.GetResult(), ConsentFormDeclinedException);
    EXPECT_TRUE(consent->CallsTo("/consent/update").empty());
    EXPECT_FALSE(Auth::session().hasConsented);
    EXPECT_EQ(Auth::GetUserId(), -1);
    EXPECT_EQ(TypesAsked(), std::vector<std::string>{"account"}) << "nothing after the declined form";

    // Asked again, the form is whole again.
    engine::Task<void> again = auth().ShowConsent();
    StepUntil([&] { return Header() == "Title account"; });
    Settle();
    EXPECT_TRUE(Visible(Path("DenyButton")));
    EXPECT_TRUE(Visible(Path("Checkmarks")));
    // The tick made before declining is gone, otherwise the label would read as for a form ready
    // to accept.
    EXPECT_EQ(AcceptLabel(), Text("AcceptAllFields"));
}

TEST_F(StandAloneConsentTest, WithEveryFormAgreedNothingIsShownAndTheConsentIsRecorded) {
    consent->agreed = {{"account", true}, {"tos", true}, {"game", true}};
    engine::Task<void> asked = AskForConsent();
    Finish(asked);
    EXPECT_FALSE(asked.IsFaulted());
    EXPECT_NE(Shown(), ScreenType::Consent);
    EXPECT_TRUE(consent->CallsTo("/consent/update").empty());
    // Consent is recorded in the session even though no update was sent.
    EXPECT_TRUE(Auth::session().hasConsented);
}

// The panel-worker login asks before any sign-in screen was up: the form wakes only as it opens.
TEST_F(StandAloneConsentTest, AFormAskedForOnAClosedPanelShowsItsProgress) {
    // Unlike AskForConsent, this does not call StartSignIn, so the panel has not been opened when
    // the consent is asked for.
    Store(SignedIn("tok", false));
    engine::Task<void> asked = auth().ShowConsent();
    StepUntil([&] { return Visible(Path("AcceptButton")); });
    Settle();
    EXPECT_EQ(Header(), "Title account");
    EXPECT_EQ(Bar().total, 3);
    EXPECT_EQ(Bar().current, 1);
    EXPECT_NEAR(FillScale(), 1.0f / 3.0f, 1e-4);
}

}  // namespace
}  // namespace accounts_test
