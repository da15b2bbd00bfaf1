// A panel worker signs in on the sign-in panel's worker screen, by taps and typing over the real
// HTTP transport, against the real velmora-platform: the stand-alone consent form shows the
// platform's own forms, and what the worker answers is what the platform records for the id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "accounts/ConsentForm.h"
#include "core/Core.h"
#include "tests/accounts/CreateAccountPanel.h"
#include "tests/accounts/PanelWorkerLayout.h"
#include "tests/support/PlatformServerFixture.h"

namespace accounts_test {
namespace {

using test_support::PlatformServerFixture;

// The fixture puts the consent form into the panel's layout, starts a platform server and points
// the service configuration and HTTP layer at it before a test body runs. A test then opens the
// worker screen, logs in with a typed id and answers forms by tapping controls below kForm.
// Replies arrive while the engine is stepped, so the helpers wait for a visible change and for
// requests to finish before going on. The outcome is checked on both sides: the Auth session in
// this process and the consent_records rows in the platform's database.
constexpr const char* kForm = "AuthLoginPanel/Consent/ConsentForm";

class PanelWorkerEndToEnd : public CreateAccountPanelTest {
public:
    PanelWorkerEndToEnd() {
        // The worker screen with the game's own stand-alone consent form, not a stand-in.
        std::string layout = PanelWithWorkerScreen();
        // The leading comma goes with the entry, so the JSON array stays valid.
        layout = ReplaceOnce(layout, R"(,
        {"type": "FakeConsentForm"})",
                             "");
        layout = ReplaceOnce(layout, R"(, "consentForm": "AuthLoginPanel/MTurk")", "");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the panel is opened.
        std::ofstream(root / "resources" / "Auth" / "AuthLoginPanel.json") << layout;
        WriteSettings({"mturk_token"});
        platform.Start();
        // The base URL is taken here, so the server has to be started first. The key comes through
        // the lambda, which reports any other name as unset.
        Orv::ServiceConfiguration::Configure(platform.BaseUrl(),
                                             [this](const std::string& name) -> std::optional<std::string> {
                                                 if (name == "VELMORA_API_KEY") return platform.ApiKey();
                                                 return std::nullopt;
                                             });
        engine::Http::SetTransport(transport);
    }

    void OpenWorkerScreen() {
        started = StartSignIn();
        StepUntil([&] { return Shown() == ScreenType::MTurk; });
        Settle();
    }
    void Idle() {
        StepUntil([&] { return transport->InFlight() == 0; });
        Settle();
    }
    // Types the id and taps Log in; answers once the first consent form is up.
    void LogInAs(const std::string& typed) {
        Type("AuthLoginPanel/MTurk/WorkerId", typed);
        Tap("AuthLoginPanel/MTurk/LoginButton");
        StepUntil([&] { return FormUp(); });
        Idle();
    }
    static std::string Path(const std::string& rest) { return std::string(kForm) + "/" + rest; }
    static std::string Header() { return TextOf(Path("Header")); }
    // The button may be missing or loaded under an inactive parent; both count as no form.
    static bool FormUp() {
        auto* accept = engine::ObjectPath::FindLoaded(Path("AcceptButton"));
        return accept && accept->activeInHierarchy();
    }
    // Dereferences the component unchecked, so call it only while the form is loaded.
    static Orv::Authentication::ConsentForm& Form() {
        return *Object(kForm).GetComponent<Orv::Authentication::ConsentForm>();
    }
    // Ticks the required boxes of the form on show (by tapping them) and accepts it.
    void AcceptWithRequiredBoxes() {
        for (const auto& [toggleRef, required] : Form().isRequiredByToggle) {
            engine::ui::Toggle* toggle = toggleRef.Get();
            // A failed ASSERT leaves only this helper; the calling test carries on.
            ASSERT_NE(toggle, nullptr);
            if (!required) continue;
            // Brings the layout up to date, so the corners read next match what is on screen.
            engine::ui::Canvas::ForceUpdateCanvases();
            const auto c = dynamic_cast<engine::ui::RectTransform*>(toggle->gameObject()->transform())
                               ->GetWorldCorners();
            // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre: (100, 40)
            // and (120, 60) give (110, 50).
            ClickAt({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
            Settle();
            EXPECT_TRUE(toggle->isOn());
        }
        // Read before the tap because successive forms appear under the same path. A changed
        // header is what tells the next form from this one, so neighbouring forms need different
        // headers.
        const std::string header = Header();
        Tap(Path("AcceptButton"));
        StepUntil([&] { return Shown() != ScreenType::Consent || Header() != header; });
        Idle();
    }
    // The platform's consent records: worker id, form type, boxes, whether the required were ticked.
    std::vector<test_support::TestStore::Row> Records() const {
        // Ordering by id lets the tests compare form types in recorded order; callers index the
        // columns as listed here, from row[0] for worker_id to row[4] for user_id.
        return platform.Store().Query(
            "SELECT worker_id, form_type, boxes, required_checked, user_id FROM consent_records ORDER BY id");
    }

    PlatformServerFixture platform;
};

TEST_F(PanelWorkerEndToEnd, AWorkerWhoAcceptsEveryFormIsRecordedUnderTheTrimmedIdAndSignedIn) {
    OpenWorkerScreen();
    LogInAs(" w-4711 ");
    std::vector<std::string> headers;
    // The limit ends the loop if forms keep coming; five headers would then fail the count of
    // three below.
    while (Shown() == ScreenType::Consent && FormUp() && headers.size() < 5) {
        headers.push_back(Header());
        AcceptWithRequiredBoxes();
    }
    EXPECT_EQ(headers.size(), 3u) << "account, tos and game";
    StepUntil([&] { return Shown() == ScreenType::Default; });
    EXPECT_EQ(TextOf("AuthLoginPanel/MTurk/Status"), "");
    EXPECT_EQ(Auth::workerId(), "w-4711");
    EXPECT_TRUE(Auth::IsLoggedIn());
    EXPECT_TRUE(Auth::session().hasConsented);
    EXPECT_EQ(Auth::session().token, "w-4711");

    const auto records = Records();
    ASSERT_EQ(records.size(), headers.size());
    std::vector<std::string> types;
    for (const auto& row : records) {
        EXPECT_EQ(row[0].value_or("(none)"), "w-4711");
        EXPECT_FALSE(row[4].has_value()) << "a worker's answer belongs to no account";
        EXPECT_EQ(row[3].value_or(""), "1") << row[2].value_or("");
        for (const auto& box : nlohmann::json::parse(row[2].value_or("[]"))) {
            // A box without "required" counts as optional, while a required one without "checked"
            // counts as unticked and fails.
            if (box.value("required", false)) {
                EXPECT_TRUE(box.value("checked", false)) << box.dump();
            }
        }
        types.push_back(row[1].value_or(""));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"account", "tos", "game"}));
}

TEST_F(PanelWorkerEndToEnd, AWorkerWhoDeclinesStaysOnTheWorkerScreenInRedAndNothingIsRecorded) {
    OpenWorkerScreen();
    LogInAs(" w-4711 ");
    ASSERT_TRUE(FormUp());
    Tap(Path("DenyButton"));
    // Declining keeps the form up and relabels its accept button, so the next tap confirms the
    // refusal.
    EXPECT_EQ(TextOf(Path("AcceptButton/Label")), Text("Acknowledged"));
    Tap(Path("AcceptButton"));
    StepUntil([&] { return Shown() == ScreenType::MTurk; });
    Idle();
    EXPECT_EQ(TextOf("AuthLoginPanel/MTurk/Status"), Text("ChosenToDecline"));
    EXPECT_EQ(Object("AuthLoginPanel/MTurk/Status").GetComponent<engine::ui::Text>()->color,
              (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(Auth::session().hasConsented);
    EXPECT_TRUE(Records().empty());
    // An empty table alone would not show that no login was tried, so the sent URLs are searched
    // too.
    for (const auto& r : transport->requests)
        EXPECT_EQ(r.url.find("/user/mturkLogin"), std::string::npos) << r.url;
}

}  // namespace
}  // namespace accounts_test
