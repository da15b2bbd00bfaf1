/*
 * Takes a typed worker id through a check, the consent forms and the login request, then stores a
 * worker session and shows the default screen. The button, the end of an edit and Update can each
 * start Login. Failures after the check are collected in one place, which brings this screen back
 * and shows the reason. Resumed code finds the view again through a Ref, as it may be gone by
 * then.
 */
#include "accounts/MTurkView.h"

#include <exception>
#include <stdexcept>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/ConsentFormDeclinedException.h"
#include "accounts/IConsentForm.h"
#include "accounts/ScreenSwitcher.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/TaskExtensions.h"
#include "core/WebService.h"
#include "core/WorkerIdCheck.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace Orv::Authentication {

namespace {

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

bool EnterDown() {
    return engine::Input::GetKeyDown("Return") || engine::Input::GetKeyDown("KeypadEnter");
}

engine::Task<void> Show(ScreenType screen) {
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) {
        engine::Task<void> shown = switcher->ShowScreen(screen);
        co_await shown;
    }
}

}  // namespace

// workerIdText is not visited here: Awake looks it up under the field.
void MTurkView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("statusText", statusText);
    v.Field("workerIdField", workerIdField);
    v.Field("loginButton", loginButton);
}

void MTurkView::Awake() {
    const engine::Ref<MTurkView> self(this);
    if (auto* b = loginButton.Get())
        b->onClick.AddListener([self] {
            if (MTurkView* view = self.Get()) TaskExtensions::Forget(view->Login());
        });
    if (auto* field = workerIdField.Get()) {
        if (engine::Transform* child = field->gameObject()->transform()->Find("Text"))
            workerIdText =
                engine::Ref<engine::ui::Text>(child->gameObject()->GetComponent<engine::ui::Text>());
        // The end of an edit is not enough to log in; an Enter key must have gone down in the same
        // frame.
        field->onEndEdit.AddListener([self](const std::string&) {
            MTurkView* view = self.Get();
            // The frame's Return is also seen by Update: one login, not two.
            if (view && EnterDown() && !view->loggingIn_) TaskExtensions::Forget(view->Login());
        });
    }
    if (auto* status = statusText.Get()) status->color = engine::Color::black();
}

void MTurkView::Update() {
    if (engine::Input::GetKeyDown("Tab")) FocusNext();
    if (EnterDown() && !loggingIn_) TaskExtensions::Forget(Login());
}

void MTurkView::FocusNext() {
    engine::SceneObject* focused = engine::EventSystem::currentSelectedGameObject();
    auto* selectable = focused ? focused->GetComponent<engine::ui::Selectable>() : nullptr;
    // With nothing focused, or no control below, next is null and the focus stays where it is.
    engine::ui::Selectable* next = selectable ? selectable->FindSelectableOnDown() : nullptr;
    if (!next) return;
    engine::EventSystem::SetSelectedGameObject(next->gameObject());
    if (auto* field = dynamic_cast<engine::ui::InputField*>(next)) field->ActivateInputField();
}

// ProfileView::IsAvailable accepts only the "wp" sign-in type, so it answers false for the session
// stored here.
void MTurkView::StoreConsentedWorkerSession() {
    Session worker("", Auth::workerId(), true);
    worker.authType = "mturk_token";
    Auth::session(worker);
}

void MTurkView::SetStatus(const std::string& text, bool error) {
    if (auto* status = statusText.Get()) {
        status->SetText(text);
        status->color = error ? kRed : engine::Color::black();
    }
}

engine::Task<void> MTurkView::Login() {
    const engine::Ref<MTurkView> self(this);
    // Raised before the first co_await, so that Update sees it in later frames while Return is
    // handled. The rejected-id path and the code after the try block lower it again.
    loggingIn_ = true;
    SetStatus("", false);
    if (auto* display = workerIdText.Get()) display->color = engine::Color::black();

    const WorkerIdCheck::Result checked =
        WorkerIdCheck::Check(workerIdField.Get() ? workerIdField.Get()->text() : "");
    if (!checked.ok()) {
        SetStatus(AuthText::Get(WorkerIdCheck::MessageKey(checked.problem)), true);
        loggingIn_ = false;
        co_return;
    }
    // The id from the check is used from here on, not the raw field text. The reference stays
    // valid across the waits because checked lives in the coroutine frame.
    const std::string& workerId = checked.workerId;
    Auth::workerId(workerId);

    // C++ forbids co_await inside a catch handler, so the exception is kept here and the way back
    // to the screen is awaited after the handler has ended.
    std::exception_ptr failure;
    try {
        Auth* auth = Auth::Instance();
        IConsentForm* form = auth ? auth->StandAloneConsentForm() : nullptr;
        if (!form) throw std::logic_error("The sign-in panel has no consent form");
        engine::Task<void> consent = form->GetConsentForm(Core::GetGameVersionId(), true);
        co_await consent;

        TextDictionary body{{"mturkToken", workerId}};
        RequestPackage package(EndpointCollection::Get(EndpointType::MTurk), std::move(body));
        engine::Task<MTurkLoginResponse> request = WebService::Request<MTurkLoginResponse>(package);
        co_await request;

        // StoreConsentedWorkerSession takes the id from Auth, not from an argument, so it must be
        // set before that call.
        Auth::workerId(workerId);
        StoreConsentedWorkerSession();
        engine::Task<void> closing = Show(ScreenType::Default);
        co_await closing;
    } catch (...) {
        failure = std::current_exception();
    }
    MTurkView* view = self.Get();
    if (view) view->loggingIn_ = false;
    if (!failure) co_return;

    std::string message;
    try {
        std::rethrow_exception(failure);
    } catch (const ConsentFormDeclinedException&) {
        // Declining is an ordinary choice: it gets its own text and, unlike other exceptions, no
        // error log.
        message = AuthText::Get("ChosenToDecline");
    } catch (const std::exception& e) {
        message = e.what();
        Core::Minimal::LogError("Panel-worker login failed: " + message);
    } catch (...) {
        message = "Unknown error";
    }
    engine::Task<void> back = Show(ScreenType::MTurk);
    co_await back;
    // The message is set after the wait for the screen, on a view looked up anew.
    if ((view = self.Get())) view->SetStatus(message, true);
}

}  // namespace Orv::Authentication
