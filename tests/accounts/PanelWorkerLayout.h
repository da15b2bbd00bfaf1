#pragma once
// The test panel with a panel-worker screen (MTurkView, its field, status and button) and a consent
// form that answers as the test says, for the tests of the panel-worker sign-in.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "accounts/ConsentFormDeclinedException.h"
#include "accounts/IConsentForm.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {

// The panel's consent form, answering as the test says.
class FakeConsentForm : public engine::Component, public Orv::Authentication::IConsentForm {
public:
    enum class Outcome { Agree, Decline, Fail };
    static inline Outcome outcome = Outcome::Agree;
    static inline std::vector<std::pair<int, bool>> calls;

    engine::Task<void> GetConsentForm(int gameId, bool isMturk) override {
        calls.emplace_back(gameId, isMturk);
        if (outcome == Outcome::Decline) throw Orv::Authentication::ConsentFormDeclinedException();
        if (outcome == Outcome::Fail) throw std::runtime_error("The consent forms cannot be fetched");
        co_return;
    }
};

inline std::string PanelWithWorkerScreen() {
    std::string layout = TestPanelLayout();
    const std::string plain = Screen("MTurk");
    const std::string worker =
        Screen("MTurk", R"(,
        {"type": "MTurkView", "fields": {"statusText": "AuthLoginPanel/MTurk/Status",
         "workerIdField": "AuthLoginPanel/MTurk/WorkerId", "loginButton": "AuthLoginPanel/MTurk/LoginButton"}},
        {"type": "FakeConsentForm"})",
               R"({"name": "Status", "components": [{"type": "RectTransform"}, {"type": "Text"}]},)" +
                   FieldAt("MTurk", "WorkerId", 0, 100, false) + "," + ButtonAt("LoginButton", 0, 0));
    layout.replace(layout.find(plain), plain.size(), worker);
    const std::string auth = R"("loginView": "AuthLoginPanel/Login"}})";
    layout.replace(layout.find(auth), auth.size(),
                   R"("loginView": "AuthLoginPanel/Login", "consentForm": "AuthLoginPanel/MTurk"}})");
    return layout;
}

// Packages the panel above (and names its consent form) in the test resources at `resources`.
inline void UsePanelWithWorkerScreen(const std::filesystem::path& resources) {
    engine::ComponentRegistry::Register<FakeConsentForm>("FakeConsentForm");
    FakeConsentForm::outcome = FakeConsentForm::Outcome::Agree;
    FakeConsentForm::calls.clear();
    std::ofstream(resources / "Auth" / "AuthLoginPanel.json") << PanelWithWorkerScreen();
}

}  // namespace accounts_test
