#include "accounts/WelcomeView.h"

#include "accounts/Auth.h"
#include "accounts/LoginView.h"
#include "accounts/ScreenSwitcher.h"
#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void WelcomeView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("loginView", loginView);
    v.Field("headerText", headerText);
    v.Field("loginButton", loginButton);
    v.Field("createAccountButton", createAccountButton);
}

void WelcomeView::Awake() {
    if (auto* header = headerText.Get()) header->SetText(Core::GetGameName());
    const engine::Ref<WelcomeView> self(this);
    if (auto* b = loginButton.Get())
        b->onClick.AddListener([self] {
            if (WelcomeView* view = self.Get()) TaskExtensions::Forget(view->ShowLogin());
        });
    if (auto* b = createAccountButton.Get())
        b->onClick.AddListener([self] {
            if (WelcomeView* view = self.Get()) TaskExtensions::Forget(view->ShowCreateAccount());
        });
    TaskExtensions::Forget(createAccountFlowLoader.Load());
}

engine::Task<bool> WelcomeView::LoadFlows() {
    co_return true;
}

engine::Task<void> WelcomeView::ShowLogin() {
    const engine::Ref<WelcomeView> self(this);
    engine::Task<void> loaded = createAccountFlowLoader.Load();
    co_await loaded;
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
    if (!self.Get()) co_return;
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) {
        engine::Task<void> shown = switcher->ShowScreen(ScreenType::CreateAccount);
        co_await shown;
    }
}

}  // namespace Orv::Authentication
