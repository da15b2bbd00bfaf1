/*
 * Runs one coroutine from Start that signs the player in, waits for the screens to close and for
 * later resources, then loads the next scene. A launch-parameter login is tried first when one is
 * set and Auth reports an MTurk login; if it gives a reason instead of success, the ordinary
 * Auth::Login loop takes over and repeats after each failure message until a login returns. The
 * helpers that need the panel look it up anew through Auth::Instance.
 */
#include "accounts/SignInSceneController.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/ConsentFormDeclinedException.h"
#include "accounts/IConsentForm.h"
#include "accounts/InternalErrorException.h"
#include "accounts/MTurkView.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "core/Core.h"
#include "engine/async/Awaitables.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaterResources.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"

namespace Orv::Authentication {
namespace {

// Null when there is no Auth, no switcher, or the switcher shows Default, so a non-null result
// means a screen is open.
ScreenSwitcher* OpenScreens() {
    Auth* auth = Auth::Instance();
    ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr;
    return switcher && switcher->ShowedScreen() != ScreenType::Default ? switcher : nullptr;
}

// With the types {"anon"} this is false; one "wp" or "mturk_token" entry makes it true.
bool SignsInWithAnAccount() {
    const auto& types = Core::GetAuthTypes();
    return std::find(types.begin(), types.end(), "wp") != types.end() ||
           std::find(types.begin(), types.end(), "mturk_token") != types.end();
}

engine::WaitUntil WaitForLaterResources() {
    // The next scene's pictures and sounds may still be on their way (the browser's second package).
    return engine::WaitUntil([] {
        engine::LaterResources::Request();
        return engine::LaterResources::Ready();
    });
}

}  // namespace

void SignInSceneController::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("nextScene", nextScene);
}

void SignInSceneController::Start() {
    StartRoutine([this] { return SignIn(); });
}

// Has three results: nullopt means signed in and consented, an empty string means the login could
// not be made, and other text is the reason to show.
engine::Task<std::optional<std::string>> SignInSceneController::SignInByLaunchParameters() {
    engine::Task<bool> login = launchParameterLogin();
    if (!co_await login) co_return std::string();
    try {
        Auth* auth = Auth::Instance();
        IConsentForm* form = auth ? auth->StandAloneConsentForm() : nullptr;
        if (!form) throw std::logic_error("The sign-in panel has no consent form");
        engine::Task<void> consent = form->GetConsentForm(Core::GetGameVersionId(), true);
        co_await consent;
        // Reached only when the forms complete; a declined form throws past this line, so no
        // consented session is stored here then.
        MTurkView::StoreConsentedWorkerSession();
        co_return std::nullopt;
    } catch (const ConsentFormDeclinedException&) {
        co_return AuthText::Get("ChosenToDecline");
    } catch (const std::exception& e) {
        Core::Minimal::LogError(std::string("The consent forms of the launch-parameter login failed: ") +
                                e.what());
        co_return std::string(e.what());
    }
}

engine::Task<void> SignInSceneController::SignIn() {
    // Why the panel-worker screen opens after a launch-parameter login ("" for no reason to show).
    std::string shownOnWorkerScreen;
    // Calling an empty std::function throws, so it is tested before SignInByLaunchParameters uses
    // it.
    if (launchParameterLogin && Auth::IsMTurkLogin()) {
        engine::Task<std::optional<std::string>> bound = SignInByLaunchParameters();
        std::optional<std::string> reason = co_await bound;
        if (!reason) {
            co_await WaitForLaterResources();
            if (!engine::Application::QuitRequested()) engine::SceneManager::LoadScene(nextScene);
            co_return;
        }
        shownOnWorkerScreen = std::move(*reason);
    }
    for (;;) {
        // C++ allows no co_await inside a catch handler, so the exception is kept and dealt with
        // after the block.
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
            // Any other failure is wrapped so that it too yields one text for the player and one
            // for the log.
            const InternalErrorException wrapped(127, failure);
            message = wrapped.what();
            Core::Minimal::LogError(wrapped.InnerMessage());
        }
        engine::Task<void> shown = ShowFailure(std::move(message));
        co_await shown;
    }
    // Done only after Login has returned, since ShowOnWorkerScreen does nothing unless the panel's
    // screens are open.
    if (!shownOnWorkerScreen.empty()) ShowOnWorkerScreen(shownOnWorkerScreen);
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
    co_await WaitForLaterResources();
    // Tested after the waits, because a quit may be requested during them.
    if (engine::Application::QuitRequested()) co_return;
    engine::SceneManager::LoadScene(nextScene);
}

void SignInSceneController::ShowOnWorkerScreen(const std::string& message) {
    ScreenSwitcher* switcher = OpenScreens();
    engine::ui::CanvasGroup* screen = switcher ? switcher->mTurkPanel.Get() : nullptr;
    if (auto* view = screen ? screen->GetComponent<MTurkView>() : nullptr) view->ShowStatus(message, true);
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
    // Options defaults this button to ShowLogin; with None the press only records the choice and
    // ends the wait, and SignIn then loops to another login.
    options.firstButtonOptions.actionOnButtonClick = StatusView::ActionOnButtonClick::None;
    // Waiting starts before the message shows, so that no press can slip between.
    engine::Task<bool> closed = StatusViewClosedWaiter(view).Wait();
    engine::Task<void> shown = view->Show(std::move(options));
    co_await shown;
    co_await closed;
}

}  // namespace Orv::Authentication
