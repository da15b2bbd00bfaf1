/*
 * Runs the sign-in panel as a small state machine over canvas groups. ShowScreen opens the
 * overlay, records the new state, hides the groups that take no part, prepares the incoming view
 * and then awaits the fade; Default goes to CloseAuth instead, which ends in HideAuth. Every
 * change of screen passes through BeginTransition, whose counter lets a closing that is still
 * waiting see that it has been overtaken. Frame rate and orientation are held from the first
 * OpenCanvas until HideAuth, however many screens are shown between.
 */
#include "accounts/ScreenSwitcher.h"

#include <array>
#include <functional>

#include "accounts/Auth.h"
#include "accounts/ConsentFormView.h"
#include "accounts/ConsentIntroView.h"
#include "accounts/CreateAccountView.h"
#include "accounts/LoaderPanel.h"
#include "accounts/LoginView.h"
#include "accounts/SmoothCanvasGroupSwitcher.h"
#include "accounts/ThankYouView.h"
#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "localization/SceneLocalization.h"

namespace Orv::Authentication {

namespace {

// The view that a screen's group carries.
template <class View>
View* ViewOn(engine::ui::CanvasGroup* group) {
    return group ? group->gameObject()->GetComponent<View>() : nullptr;
}

}  // namespace

using engine::ui::CanvasGroup;

namespace {

// Alpha 0 only makes a group invisible; interaction and raycasts go off too, so that it can't take
// input meant for the screen above or below it.
void Hide(CanvasGroup* group) {
    if (!group) return;
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

}  // namespace

// The transition counter and the frame-rate flag are not visited; they only have meaning while the
// panel runs.
void ScreenSwitcher::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("loaderPanel", loaderPanel);
    v.Field("welcomePanel", welcomePanel);
    v.Field("loginPanel", loginPanel);
    v.Field("createAccountPanel", createAccountPanel);
    v.Field("statusPanel", statusPanel);
    v.Field("mainCanvas", mainCanvas);
    v.Field("mTurkPanel", mTurkPanel);
    v.Field("consentPanel", consentPanel);
    v.Field("consentIntroPanel", consentIntroPanel);
    v.Field("consentAccountPanel", consentAccountPanel);
    v.Field("consentGamePanel", consentGamePanel);
    v.Field("termsOfServicePanel", termsOfServicePanel);
    v.Field("thankYouPanel", thankYouPanel);
    v.Field("forgotPasswordPanel", forgotPasswordPanel);
    v.Field("currentState", currentState);
    v.Field("currentView", currentView);
    v.Field("prevView", prevView);
    v.Field("initOrientation", initOrientation);
    v.Field("initialFrameRate", initialFrameRate);
}

void ScreenSwitcher::Awake() {
    // The frame rate is taken when the panel opens (OpenCanvas), not here: the panel may wake
    // long before it is first shown, and it opens many times.
    BeginTransition(nullptr, nullptr);
    // BeginTransition covers the screens only, so the overlay has to be hidden separately, here
    // and in HideAuth.
    Hide(mainCanvas.Get());
    currentState = ScreenType::Default;
}

void ScreenSwitcher::Start() {
    if (LoaderPanel* loader = loaderPanel.Get()) SceneLocalization::Localize(*loader->gameObject());
}

// The handle's index keeps the fades of one switcher apart from another's. The fades must carry
// this same id, or BeginTransition can't stop them.
std::string ScreenSwitcher::FadeId() const {
    return "ScreenSwitcher:" + std::to_string(handle().index);
}

void ScreenSwitcher::TakeFrameRate() {
    // OpenCanvas calls this for every screen shown. Without the flag, a game running at 60 would
    // have 60 saved by the first screen and 30 by the second, and closing would leave it at 30.
    if (holdsFrameRate_) return;
    initOrientation = engine::Screen::orientation();
    initialFrameRate = engine::Time::targetFrameRate();
    engine::Time::setTargetFrameRate(kOpenFrameRate);
    holdsFrameRate_ = true;
}

void ScreenSwitcher::RestoreFrameRate() {
    // HideAuth may run on a panel that was never opened; the saved rate is then still the initial
    // 0 and must not be applied.
    if (!holdsFrameRate_) return;
    engine::Screen::SetOrientation(initOrientation);
    engine::Time::setTargetFrameRate(initialFrameRate);
    holdsFrameRate_ = false;
}

// The result can be null for a named screen too, when its reference is unset, so callers have to
// check it.
CanvasGroup* ScreenSwitcher::PanelFor(ScreenType state) const {
    switch (state) {
        case ScreenType::Welcome:
            return welcomePanel.Get();
        case ScreenType::Login:
            return loginPanel.Get();
        case ScreenType::CreateAccount:
            return createAccountPanel.Get();
        case ScreenType::Message:
            return statusPanel.Get();
        case ScreenType::MTurk:
            return mTurkPanel.Get();
        case ScreenType::ConsentIntro:
            return consentIntroPanel.Get();
        case ScreenType::ConsentAccount:
            return consentAccountPanel.Get();
        case ScreenType::ConsentGame:
            return consentGamePanel.Get();
        case ScreenType::TermsOfService:
            return termsOfServicePanel.Get();
        case ScreenType::ThankYou:
            return thankYouPanel.Get();
        case ScreenType::Consent:
            return consentPanel.Get();
        case ScreenType::ForgotPassword:
            return forgotPasswordPanel.Get();
        case ScreenType::Default:
            break;
    }
    return nullptr;
}

void ScreenSwitcher::BeginTransition(CanvasGroup* keepA, CanvasGroup* keepB) {
    // Outdates any CloseAuth still waiting on its fade, which compares this count with the one it
    // noted.
    ++transition_;
    // An older cross-fade whose fade is killed here ends without touching its groups again.
    engine::Tweens::Kill(FadeId());
    const std::array<CanvasGroup*, 12> screens{
        welcomePanel.Get(),        loginPanel.Get(),          createAccountPanel.Get(),
        statusPanel.Get(),         mTurkPanel.Get(),          consentPanel.Get(),
        consentIntroPanel.Get(),   consentAccountPanel.Get(), consentGamePanel.Get(),
        termsOfServicePanel.Get(), thankYouPanel.Get(),       forgotPasswordPanel.Get()};
    // Compares groups, not screens: a group shared by several consent steps stays up if it is
    // either of the two kept. With Welcome fading to Login, a call for CreateAccount keeps Login
    // and CreateAccount and hides Welcome.
    for (CanvasGroup* group : screens)
        if (group != keepA && group != keepB) Hide(group);
}

engine::Task<void> ScreenSwitcher::ShowScreen(ScreenType state) {
    OpenCanvas();
    if (currentState == state) co_return;
    // Set before anything is awaited, so a second call for the same screen during the fade returns
    // early instead of starting it again.
    currentState = state;
    prevView = currentView;
    if (state == ScreenType::Default) {
        engine::Task<void> closing = CloseAuth();
        co_await closing;
        co_return;
    }
    currentView = PanelFor(state);
    BeginTransition(prevView.Get(), currentView.Get());

    SmoothCanvasGroupSwitcher fade(prevView, currentView);
    fade.SetTweenId(FadeId());
    Auth* auth = GetComponent<Auth>();
    // The incoming view is prepared before the fade is started. The login view is reached through
    // Auth, the others through the group being shown; a view that isn't found is skipped and the
    // fade still runs.
    switch (state) {
        case ScreenType::Login:
            if (LoginView* view = auth ? auth->loginView.Get() : nullptr) view->OnShown();
            break;
        case ScreenType::ConsentIntro:
            if (auto* view = ViewOn<ConsentIntroView>(currentView.Get())) view->OnShow();
            break;
        case ScreenType::ConsentAccount:
        case ScreenType::ConsentGame:
        case ScreenType::TermsOfService:
            // The step comes from the requested state, since the group alone can't tell which step
            // is meant when the steps share it.
            if (auto* view = ViewOn<ConsentFormView>(currentView.Get()))
                view->SetStep(state == ScreenType::ConsentAccount ? ConsentFormView::Step::Account
                              : state == ScreenType::ConsentGame  ? ConsentFormView::Step::Game
                                                                  : ConsentFormView::Step::ToS);
            break;
        case ScreenType::ThankYou:
            if (auto* view = ViewOn<ThankYouView>(currentView.Get())) view->OnShow();
            break;
        case ScreenType::CreateAccount:
            if (auto* view = ViewOn<CreateAccountView>(currentView.Get())) view->OnShow();
            break;
        default:
            break;
    }
    // The fade object is a local of this coroutine, so it stays alive until the awaited switch has
    // ended.
    engine::Task<void> switching = fade.Switch();
    co_await switching;
}

engine::Task<void> ScreenSwitcher::OpenAuth() {
    engine::Task<void> shown = ShowScreen(Auth::IsMTurkLogin() ? ScreenType::MTurk : ScreenType::Welcome);
    co_await shown;
}

engine::Task<void> ScreenSwitcher::CloseAuth() {
    // The panel may be destroyed while its last screen fades out (a logout, a scene reset).
    const engine::Ref<ScreenSwitcher> self(this);
    prevView = currentView;
    currentView = nullptr;
    BeginTransition(prevView.Get(), nullptr);
    // Noted after BeginTransition has raised the count. If this is 7 and a ShowScreen during the
    // fade makes it 8, the closing stops without hiding the new screen.
    const int mine = transition_;
    // With no screen up there is nothing to fade, and the panel closes at once.
    if (prevView.Get()) {
        SmoothCanvasGroupSwitcher fade(prevView, nullptr);
        fade.SetTweenId(FadeId());
        engine::Task<void> fading = fade.Switch();
        co_await fading;
    }
    ScreenSwitcher* me = self.Get();
    // A screen shown while this one faded out keeps the panel open.
    if (!me || mine != me->transition_) co_return;
    me->HideAuth();
}

void ScreenSwitcher::HideAuth() {
    // Raising the count here also stops a CloseAuth that is still fading from closing a second
    // time and calling onAuthClosed again.
    BeginTransition(nullptr, nullptr);
    currentView = nullptr;
    Hide(mainCanvas.Get());
    currentState = ScreenType::Default;
    Auth* auth = GetComponent<Auth>();
    gameObject()->SetActive(false);
    // State, rate and orientation are all back before the callback runs, so a callback that opens
    // the panel again starts from a closed one and saves the game's own rate.
    RestoreFrameRate();
    if (auth && auth->onAuthClosed) {
        // A copy: the callback (a waiter's) removes itself while it runs.
        const std::function<void()> closed = auth->onAuthClosed;
        closed();
    }
}

void ScreenSwitcher::OpenCanvas() {
    TakeFrameRate();
    // Activation comes before the overlay is shown: should it wake the object for the first time,
    // Awake hides the overlay, and the lines below bring it back.
    gameObject()->SetActive(true);
    if (CanvasGroup* overlay = mainCanvas.Get()) {
        overlay->SetAlpha(1.0f);
        overlay->SetInteractable(true);
        overlay->SetBlocksRaycasts(true);
    }
}

void ScreenSwitcher::ShowLoader(bool visible) {
    if (LoaderPanel* loader = loaderPanel.Get()) loader->SetVisible(visible);
}

}  // namespace Orv::Authentication
