/*
 * Wires the two buttons of the welcome screen and builds the flows behind them. Awake starts the
 * shared load; LoadFlows fetches the consent data, creates both flows and hands them to the login
 * and create-account views. Each button's coroutine awaits that same load before it switches
 * screens. The view can be destroyed during an await, so the coroutines hold a Ref to it and look
 * it up again before they use its members.
 */
#include "accounts/WelcomeView.h"

#include <optional>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/ConsentFormData.h"
#include "accounts/ConsentFormView.h"
#include "accounts/ConsentIntroView.h"
#include "accounts/CreateAccountFlow.h"
#include "accounts/CreateAccountView.h"
#include "accounts/InternalErrorException.h"
#include "accounts/LoginFlow.h"
#include "accounts/LoginView.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "accounts/ThankYouView.h"
#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void WelcomeView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("loginView", loginView);
    v.Field("consentIntroView", consentIntroView);
    v.Field("consentFormView", consentFormView);
    v.Field("thankYouView", thankYouView);
    v.Field("headerText", headerText);
    v.Field("loginButton", loginButton);
    v.Field("createAccountButton", createAccountButton);
}

void WelcomeView::Awake() {
    if (auto* header = headerText.Get()) header->SetText(Core::GetGameName());
    // The listeners capture a Ref instead of this, so a click that arrives after the view is gone
    // does nothing.
    const engine::Ref<WelcomeView> self(this);
    if (auto* b = loginButton.Get())
        b->onClick.AddListener([self] {
            if (WelcomeView* view = self.Get()) TaskExtensions::Forget(view->ShowLogin());
        });
    if (auto* b = createAccountButton.Get())
        b->onClick.AddListener([self] {
            if (WelcomeView* view = self.Get()) TaskExtensions::Forget(view->ShowCreateAccount());
        });
    // Starts the load early, so that a later button press may find it already finished.
    TaskExtensions::Forget(createAccountFlowLoader.Load());
}

engine::Task<bool> WelcomeView::LoadFlows() {
    const engine::Ref<WelcomeView> self(this);
    engine::Task<ConsentFormData> fetched = ConsentFormData::Fetch();
    // Both flows share this one data object, which lives as long as either of them does.
    auto data = std::make_shared<ConsentFormData>(co_await fetched);
    WelcomeView* view = self.Get();
    if (!view) co_return false;
    // Read through view, not this, because the fetch above may have outlived the component.
    const LoginFlow::Views views{view->consentIntroView, view->consentFormView, view->thankYouView};
    auto createAccount = std::make_shared<CreateAccountFlow>(data, views);
    view->createAccountFlow = createAccount;
    view->loginFlow = std::make_shared<LoginFlow>(data, views);
    view->loginFlow->returnScreen = LoginFlow::ReturnScreen::Login;
    if (LoginView* login = view->loginView.Get()) {
        login->loginFlow = view->loginFlow;
        login->createAccountFlow = view->createAccountFlow;
    }
    Auth* auth = Auth::Instance();
    ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr;
    // The create-account view is reached through the switcher's panel, as this class has no
    // reference to it; if a link in the chain is absent, that view is simply not given its flow.
    if (auto* group = switcher ? switcher->createAccountPanel.Get() : nullptr)
        if (auto* createView = group->gameObject()->GetComponent<CreateAccountView>())
            createView->createAccountFlow = createAccount;
    co_return true;
}

engine::Task<void> WelcomeView::ShowLogin() {
    const engine::Ref<WelcomeView> self(this);
    // The exception is copied out of the handler because C++ forbids co_await inside a catch
    // block, and the error screen below has to await. Other exception types are not caught and
    // leave the coroutine.
    std::optional<InternalErrorException> failed;
    try {
        engine::Task<void> loaded = createAccountFlowLoader.Load();
        co_await loaded;
    } catch (const InternalErrorException& e) {
        failed = e;
    }
    if (failed) {
        // The consent forms could not be fetched (121, 129, 132): say so, then back to the welcome
        // screen, where the next press fetches them again.
        Auth* auth = Auth::Instance();
        const engine::Ref<StatusView> statusView = auth ? auth->statusView : engine::Ref<StatusView>();
        if (StatusView* shownIn = statusView.Get()) {
            StatusView::Options options;
            options.text = failed->what();
            options.firstButtonOptions.actionOnButtonClick = StatusView::ActionOnButtonClick::None;
            // The wait for closing is created before the view is shown and awaited after it, so
            // the welcome screen returns only once the message has been closed.
            engine::Task<bool> closed = StatusViewClosedWaiter(statusView).Wait();
            engine::Task<void> shown = shownIn->Show(std::move(options));
            co_await shown;
            co_await closed;
        }
        // The user was shown what(); the inner message goes to the log alone.
        if (!failed->InnerMessage().empty()) Core::Minimal::Log(failed->InnerMessage());
        // Auth is looked up afresh, since it may have changed while the message was open. This
        // branch touches no member of the view after its awaits, so it needs no check of self.
        Auth* now = Auth::Instance();
        if (ScreenSwitcher* switcher = now ? now->screenSwitcher() : nullptr) {
            engine::Task<void> back = switcher->ShowScreen(ScreenType::Welcome);
            co_await back;
        }
        co_return;
    }
    // If the view went away during the load, no screen is switched on its behalf.
    if (!self.Get()) co_return;
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) {
        engine::Task<void> shown = switcher->ShowScreen(ScreenType::Login);
        co_await shown;
    }
}

engine::Task<void> WelcomeView::ShowCreateAccount() {
    const engine::Ref<WelcomeView> self(this);
    engine::Task<void> loaded = createAccountFlowLoader.Load();
    co_await loaded;
    WelcomeView* view = self.Get();
    if (!view) co_return;
    if (view->createAccountFlow) {
        // The same flow object serves every press, and the login view holds it too, so it is
        // initialised and its return screen set again each time, before the screen appears.
        view->createAccountFlow->Initialize();
        view->createAccountFlow->returnScreen = LoginFlow::ReturnScreen::Welcome;
    }
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) {
        engine::Task<void> shown = switcher->ShowScreen(ScreenType::CreateAccount);
        co_await shown;
    }
}

}  // namespace Orv::Authentication
