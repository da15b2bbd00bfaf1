#include "accounts/SignInSceneController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/InternalErrorException.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "core/Core.h"
#include "engine/platform/Application.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"

namespace Orv::Authentication {
namespace {

ScreenSwitcher* OpenScreens() {
    Auth* auth = Auth::Instance();
    ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr;
    return switcher && switcher->ShowedScreen() != ScreenType::Default ? switcher : nullptr;
}

bool SignsInWithAnAccount() {
    const auto& types = Core::GetAuthTypes();
    return std::find(types.begin(), types.end(), "wp") != types.end();
}

}  // namespace

void SignInSceneController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("nextScene", nextScene);
}

void SignInSceneController::Start() {
    StartRoutine([this] { return SignIn(); });
}

engine::Task<void> SignInSceneController::SignIn() {
    for (;;) {
        std::exception_ptr failure;
        try {
            engine::Task<void> login = Auth::Login();
            co_await login;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) break;
        std::string message;
        try {
            std::rethrow_exception(failure);
        } catch (const InternalErrorException& e) {
            message = e.what();
            Core::Minimal::LogError(e.InnerMessage());
        } catch (...) {
            const InternalErrorException wrapped(127, failure);
            message = wrapped.what();
            Core::Minimal::LogError(wrapped.InnerMessage());
        }
        engine::Task<void> shown = ShowFailure(std::move(message));
        co_await shown;
    }
    if (ScreenSwitcher* open = OpenScreens()) {
        if (SignsInWithAnAccount()) {
            // A fresh panel leaves its screens open when Login returns: the player signs in there.
            engine::Task<void> closed = Auth::WaitUntilClosed();
            co_await closed;
        } else {
            // Only a failure's message opened them.
            engine::Task<void> closing = open->CloseAuth();
            co_await closing;
        }
    }
    if (engine::Application::QuitRequested()) co_return;
    engine::SceneManager::LoadScene(nextScene);
}

engine::Task<void> SignInSceneController::ShowFailure(std::string message) {
    Auth* auth = Auth::Instance();
    const engine::Ref<StatusView> view = auth ? auth->statusView : engine::Ref<StatusView>();
    if (!view.Get()) {
        Core::Minimal::LogError("The sign-in panel has no status view for: " + message);
        co_return;
    }
    auth->gameObject()->SetActive(true);
    StatusView::Options options;
    options.text = std::move(message);
    options.firstButtonOptions.text = AuthText::Get("RetryButton");
    options.firstButtonOptions.actionOnButtonClick = StatusView::ActionOnButtonClick::None;
    // Waiting starts before the message shows, so that no press can slip between.
    engine::Task<bool> closed = StatusViewClosedWaiter(view).Wait();
    engine::Task<void> shown = view->Show(std::move(options));
    co_await shown;
    co_await closed;
}

}  // namespace Orv::Authentication
