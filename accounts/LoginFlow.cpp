#include "accounts/LoginFlow.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/ConsentFormUserChoices.h"
#include "accounts/ConsentFormView.h"
#include "accounts/ConsentIntroView.h"
#include "accounts/InternalErrorException.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "accounts/ThankYouView.h"
#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/async/WhenAll.h"

namespace Orv::Authentication {

namespace {

ScreenSwitcher* Switcher() {
    Auth* auth = Auth::Instance();
    return auth ? auth->screenSwitcher() : nullptr;
}

engine::Task<void> Show(ScreenType screen) {
    if (ScreenSwitcher* switcher = Switcher()) {
        engine::Task<void> shown = switcher->ShowScreen(screen);
        co_await shown;
    }
}

bool Wanted(const std::optional<Form>& form, bool agreed) {
    return form && form->showToUser && !agreed;
}

}  // namespace

engine::Task<void> LoginFlow::AdditionalFinalization() {
    co_return;
}

void LoginFlow::Initialize() {
    AdditionalInitialization();
    consentsAccount.reset();
    consentsGame.reset();
    consentsTermsOfService.reset();
    int forms = 0;
    for (ScreenType s : {ScreenType::ConsentAccount, ScreenType::ConsentGame, ScreenType::TermsOfService})
        forms += IsShown(s) ? 1 : 0;
    stepsManager = StepsManager(AdditionalSteps() + forms + 2);
    const std::shared_ptr<LoginFlow> self = shared_from_this();
    if (auto* v = views.consentIntroView.Get()) v->loginFlow = self;
    if (auto* v = views.consentFormView.Get()) v->loginFlow = self;
    if (auto* v = views.thankYouView.Get()) v->loginFlow = self;
}

bool LoginFlow::IsShown(ScreenType consentScreen) const {
    if (!consentFormData) return false;
    const FormSet forms = consentFormData->forms();
    switch (consentScreen) {
        case ScreenType::ConsentAccount:
            return Wanted(forms.account, consentFormData->hasConsentedToAccount);
        case ScreenType::ConsentGame:
            return Wanted(forms.game, consentFormData->hasConsentedToGame);
        case ScreenType::TermsOfService:
            return Wanted(forms.tos, consentFormData->hasConsentedToTermsOfService);
        default:
            return false;
    }
}

bool LoginFlow::HasConsentsToShow() const {
    return IsShown(ScreenType::ConsentAccount) || IsShown(ScreenType::ConsentGame) ||
           IsShown(ScreenType::TermsOfService);
}

engine::Task<void> LoginFlow::ShowNextConsent() {
    const std::shared_ptr<LoginFlow> self = shared_from_this();
    ScreenSwitcher* switcher = Switcher();
    ScreenType screen = switcher ? switcher->ShowedScreen() : ScreenType::ConsentIntro;
    do {
        switch (screen) {
            case ScreenType::ConsentAccount:
                screen = ScreenType::ConsentGame;
                break;
            case ScreenType::ConsentGame:
                screen = ScreenType::TermsOfService;
                break;
            case ScreenType::TermsOfService:
                screen = ScreenType::ThankYou;
                break;
            default:
                screen = ScreenType::ConsentAccount;
                break;
        }
    } while (screen != ScreenType::ThankYou && !IsShown(screen));
    if (screen == ScreenType::ThankYou) {
        if ((switcher = Switcher())) switcher->ShowLoader(true);
        std::exception_ptr failure;
        try {
            engine::Task<void> sent = SendDataToServer();
            co_await sent;
        } catch (...) {
            failure = std::current_exception();
        }
        if ((switcher = Switcher())) switcher->ShowLoader(false);
        if (failure) std::rethrow_exception(failure);
    }
    engine::Task<void> shown = Show(screen);
    co_await shown;
}

engine::Task<void> LoginFlow::ShowPreviousConsent() {
    const std::shared_ptr<LoginFlow> self = shared_from_this();
    ScreenSwitcher* switcher = Switcher();
    const ScreenType now = switcher ? switcher->ShowedScreen() : ScreenType::Default;
    ScreenType target;
    switch (now) {
        case ScreenType::ConsentAccount:
            target = ScreenType::ConsentIntro;
            break;
        case ScreenType::ConsentGame:
            target =
                IsShown(ScreenType::ConsentAccount) ? ScreenType::ConsentAccount : ScreenType::ConsentIntro;
            break;
        case ScreenType::TermsOfService:
            target = IsShown(ScreenType::ConsentGame)      ? ScreenType::ConsentGame
                     : IsShown(ScreenType::ConsentAccount) ? ScreenType::ConsentAccount
                                                           : ScreenType::ConsentIntro;
            break;
        default:
            throw std::runtime_error("Unexpected screen");
    }
    engine::Task<void> shown = Show(target);
    co_await shown;
}

void LoginFlow::LoginFlowExit() {
    stepsManager.Previous();
    TaskExtensions::Forget(
        Show(returnScreen == ReturnScreen::Login ? ScreenType::Login : ScreenType::CreateAccount));
}

engine::Task<void> LoginFlow::SendDataToServer() {
    const std::shared_ptr<LoginFlow> self = shared_from_this();
    engine::Task<void> extra = AdditionalFinalization();
    co_await extra;
    std::vector<engine::Task<void>> sends;
    for (const auto* answers : {&consentsAccount, &consentsGame, &consentsTermsOfService})
        if (*answers) sends.push_back(ConsentFormUserChoices(**answers).Send());
    engine::Task<void> all = engine::WhenAll(std::move(sends));
    co_await all;
}

engine::Task<void> LoginFlow::Finish() {
    const std::shared_ptr<LoginFlow> self = shared_from_this();
    // Only reached with every shown form agreed to (or none left to show): from here on the
    // research rows may carry the player's identity.
    Session current = Auth::session();
    current.hasConsented = true;
    Auth::session(current);

    std::optional<std::string> message;
    std::string inner;
    try {
        Auth* auth = Auth::Instance();
        if (!auth) throw std::logic_error("There is no sign-in service");
        engine::Task<void> opened = auth->ShowValidateEmailAndOpenGame();
        co_await opened;
    } catch (const InternalErrorException& e) {
        message = e.what();
        inner = e.InnerMessage();
    } catch (const std::exception& e) {
        message = e.what();
    }
    if (!message) co_return;
    Auth* auth = Auth::Instance();
    const engine::Ref<StatusView> statusView = auth ? auth->statusView : engine::Ref<StatusView>();
    if (StatusView* view = statusView.Get()) {
        engine::Task<bool> closed = StatusViewClosedWaiter(statusView).Wait();
        engine::Task<void> shown = view->Show(*message);
        co_await shown;
        co_await closed;
    }
    if (!inner.empty()) Core::Minimal::Log(inner);
    LoginFlowExit();
}

}  // namespace Orv::Authentication
