#pragma once
// The fixed road after accepted credentials: the consent introduction, one screen per consent
// form that still needs an answer, the thank-you screen, and the finish that sends every answer
// at once, records the consent in the session and enters the game. The create-account flow
// extends it through the five virtual operations.
//
// Shared by the welcome and login views; the views it drives hold it while they show it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/ConsentFormData.h"
#include "accounts/ResponseCheckmark.h"
#include "accounts/ScreenType.h"
#include "accounts/StepsManager.h"
#include "engine/async/Task.h"
#include "engine/scene/Ref.h"

namespace Orv::Authentication {

class ConsentIntroView;
class ConsentFormView;
class ThankYouView;

class LoginFlow : public std::enable_shared_from_this<LoginFlow> {
public:
    enum class ReturnScreen { Welcome = 0, Login = 1 };
    struct Views {
        engine::Ref<ConsentIntroView> consentIntroView;
        engine::Ref<ConsentFormView> consentFormView;
        engine::Ref<ThankYouView> thankYouView;
    };

    LoginFlow(std::shared_ptr<ConsentFormData> consentFormData, Views views)
        : consentFormData(std::move(consentFormData)), views(std::move(views)) {}
    virtual ~LoginFlow() = default;

    virtual void AdditionalInitialization() {}
    virtual int AdditionalSteps() { return 0; }
    virtual engine::Task<void> AdditionalFinalization();
    virtual std::string ThankYouPanelTitleTextID() { return "LoggedIn"; }
    virtual std::string ThankYouPanelBodyTextID() { return "LoginFinalMessage"; }

    // Forgets the answers of an earlier run, counts the steps and points the views at this flow.
    void Initialize();
    bool HasConsentsToShow() const;
    // Whether the screen's form is shown (ConsentAccount, ConsentGame, TermsOfService).
    bool IsShown(ScreenType consentScreen) const;
    // Walks forward to the next form to show; reaching the thank-you screen sends the answers.
    engine::Task<void> ShowNextConsent();
    engine::Task<void> ShowPreviousConsent();
    void LoginFlowExit();
    engine::Task<void> SendDataToServer();
    // Records the consent and enters the game; a failure is shown and leaves the flow.
    engine::Task<void> Finish();
    ConsentFormData& GetConsentFormData() { return *consentFormData; }

    std::shared_ptr<ConsentFormData> consentFormData;
    Views views;
    std::optional<std::vector<ResponseCheckmark>> consentsAccount;
    std::optional<std::vector<ResponseCheckmark>> consentsGame;
    std::optional<std::vector<ResponseCheckmark>> consentsTermsOfService;
    ReturnScreen returnScreen = ReturnScreen::Login;
    StepsManager stepsManager;
};

}  // namespace Orv::Authentication
