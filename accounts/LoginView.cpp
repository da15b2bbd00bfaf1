#include "accounts/LoginView.h"

#include <exception>
#include <optional>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/InternalErrorException.h"
#include "accounts/LoginFlow.h"
#include "accounts/LoginResponse.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "accounts/StatusViewClosedWaiter.h"
#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "localization/Localization.h"
#include "localization/SceneLocalization.h"

namespace Orv::Authentication {

namespace {

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// A refused login's status names its text: this prefix and the status.
constexpr const char* kServerStatusPrefix = "server_status_";

ScreenSwitcher* Switcher() {
    Auth* auth = Auth::Instance();
    return auth ? auth->screenSwitcher() : nullptr;
}

void ShowLoader(bool visible) {
    if (ScreenSwitcher* switcher = Switcher()) switcher->ShowLoader(visible);
}

engine::Task<void> Show(ScreenType screen) {
    if (ScreenSwitcher* switcher = Switcher()) {
        engine::Task<void> shown = switcher->ShowScreen(screen);
        co_await shown;
    }
}

}  // namespace

void LoginView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("headerText", headerText);
    v.Field("statusText", statusText);
    v.Field("email", email);
    v.Field("password", password);
    v.Field("loginButton", loginButton);
    v.Field("forgotPasswordButton", forgotPasswordButton);
    v.Field("createProfileButton", createProfileButton);
    v.Field("questionMarkButton", questionMarkButton);
    v.Field("rememberMeToggle", rememberMeToggle);
    v.Field("backButton", backButton);
}

void LoginView::Awake() {
    const engine::Ref<LoginView> self(this);
    auto start = [self](engine::Task<void> (LoginView::*step)()) {
        return [self, step] {
            if (LoginView* view = self.Get()) TaskExtensions::Forget((view->*step)());
        };
    };
    if (auto* b = loginButton.Get()) b->onClick.AddListener(start(&LoginView::Login));
    if (auto* b = forgotPasswordButton.Get()) b->onClick.AddListener(start(&LoginView::ForgotPassword));
    if (auto* b = createProfileButton.Get()) b->onClick.AddListener(start(&LoginView::CreateNewAccount));
    if (auto* b = questionMarkButton.Get())
        b->onClick.AddListener(start(&LoginView::ShowRememberMeExplanation));
    if (auto* b = backButton.Get())
        b->onClick.AddListener([self] {
            if (LoginView* view = self.Get()) view->OnBackButtonPressed();
        });

    if (auto* field = email.Get()) {
        if (engine::Transform* child = field->gameObject()->transform()->Find("Text"))
            emailText = engine::Ref<engine::ui::Text>(child->gameObject()->GetComponent<engine::ui::Text>());
        ReplaceEmailChangeHandler(restoredSession);
        field->onEndEdit.AddListener([self](const std::string&) {
            if (LoginView* view = self.Get()) view->OnEditEnded();
        });
    }
    if (auto* field = password.Get()) {
        field->onValueChanged.AddListener([self](const std::string&) {
            if (LoginView* view = self.Get()) view->ResetHeader();
        });
        field->onEndEdit.AddListener([self](const std::string&) {
            if (LoginView* view = self.Get()) view->OnEditEnded();
        });
    }
    if (auto* header = headerText.Get()) header->SetText(Core::GetGameName());
    if (auto* status = statusText.Get()) status->color = engine::Color::black();
}

void LoginView::Update() {
    engine::ui::InputField* secret = password.Get();
    if (!secret || !secret->isFocused()) return;
    // Starting to type over a remembered session's mask means another account.
    if (restoredSession) ClearSession();
    if (engine::Input::GetKeyDown("Tab") &&
        (engine::Input::GetKey("LeftShift") || engine::Input::GetKey("RightShift"))) {
        if (engine::ui::Selectable* above = secret->FindSelectableOnUp())
            engine::EventSystem::SetSelectedGameObject(above->gameObject());
    }
}

void LoginView::OnEditEnded() {
    if (engine::Input::GetKeyDown("Return") || engine::Input::GetKeyDown("KeypadEnter"))
        TaskExtensions::Forget(Login());
}

void LoginView::ReplaceEmailChangeHandler(bool clearsSession) {
    engine::ui::InputField* field = email.Get();
    if (!field) return;
    const engine::Ref<LoginView> self(this);
    field->onValueChanged.RemoveAllListeners();
    if (clearsSession)
        field->onValueChanged.AddListener([self](const std::string& input) {
            if (LoginView* view = self.Get()) view->ClearSession(input);
        });
    else
        field->onValueChanged.AddListener([self](const std::string&) {
            if (LoginView* view = self.Get()) view->ResetHeader();
        });
}

void LoginView::SetStatus(const std::string& text, bool error) {
    if (auto* status = statusText.Get()) {
        status->SetText(text);
        status->color = error ? kRed : engine::Color::black();
    }
}

void LoginView::SetEmailColor(engine::Color color) {
    if (auto* display = emailText.Get()) display->color = color;
}

void LoginView::ResetHeader() {
    SetStatus("", false);
    SetEmailColor(engine::Color::black());
}

bool LoginView::ValidateFields() {
    const std::string address = email.Get() ? email.Get()->text() : "";
    const std::string secret = password.Get() ? password.Get()->text() : "";
    Auth* auth = Auth::Instance();
    const bool validEmail = auth && auth->IsValidEmail(address);
    if (validEmail && !secret.empty()) return true;
    if (validEmail) {
        const std::string current = statusText.Get() ? statusText.Get()->text() : "";
        SetStatus(Localization::GetLocalizedText("EnterPassword", current), true);
        return false;
    }
    const std::string shown = emailText.Get() ? emailText.Get()->text() : address;
    if (shown.empty()) {
        SetStatus(AuthText::Get("AllFieldsAreRequired"), true);
        SetEmailColor(engine::Color::black());
    } else {
        SetStatus(AuthText::Get("InvalidEmail"), true);
        SetEmailColor(kRed);
    }
    return false;
}

void LoginView::RestoreSession() {
    restoredSession = Auth::IsLoggedIn();
    if (!restoredSession) return;
    const Session stored = Auth::session();
    if (auto* field = email.Get()) field->SetTextWithoutNotify(stored.email);
    if (auto* field = password.Get()) field->SetTextWithoutNotify(kMaskedPassword);
    ReplaceEmailChangeHandler(true);
}

void LoginView::ClearSession(const std::string&) {
    if (Auth* auth = Auth::Instance()) auth->Logout();
    ReplaceEmailChangeHandler(false);
    if (auto* field = password.Get()) field->SetTextWithoutNotify("");
    restoredSession = false;
}

void LoginView::OnShown() {
    if (auto* status = statusText.Get()) status->color = engine::Color::black();
    SceneLocalization::Localize(*gameObject());
}

engine::Task<void> LoginView::Login() {
    const engine::Ref<LoginView> self(this);
    SetEmailColor(engine::Color::black());
    if (auto* status = statusText.Get()) status->color = engine::Color::black();
    SceneLocalization::Localize(*gameObject());

    std::exception_ptr failure;
    try {
        if (!Auth::IsLoggedIn()) {
            if (!ValidateFields()) co_return;
            Auth* auth = Auth::Instance();
            if (!auth) throw std::logic_error("There is no sign-in service");
            ShowLoader(true);
            engine::Task<LoginResponse> request = auth->WpLogin(email.Get() ? email.Get()->text() : "",
                                                                password.Get() ? password.Get()->text() : "");
            const LoginResponse reply = co_await request;
            LoginView* view = self.Get();
            if (!view) co_return;
            if (reply.status != "success") {
                const std::optional<std::string> known =
                    Localization::GetLocalizedText(kServerStatusPrefix + reply.status);
                view->SetStatus(
                    known ? *known : AuthText::Get("server_status_unknown_error") + "(" + reply.status + ")",
                    true);
                ShowLoader(false);
                co_return;
            }
        }
        LoginView* view = self.Get();
        if (!view) co_return;
        engine::Task<void> finished = view->FinishLogin();
        co_await finished;
    } catch (...) {
        failure = std::current_exception();
    }
    ShowLoader(false);
    if (!failure) co_return;
    std::optional<std::string> message;
    std::string inner;
    try {
        std::rethrow_exception(failure);
    } catch (const InternalErrorException& internal) {
        message = internal.what();
        inner = internal.InnerMessage();
    } catch (const std::exception& other) {
        if (LoginView* view = self.Get()) view->SetStatus(other.what(), true);
    } catch (...) {
        if (LoginView* view = self.Get()) view->SetStatus(AuthText::Get("server_status_unknown_error"), true);
    }
    if (!message) co_return;
    Auth* auth = Auth::Instance();
    const engine::Ref<StatusView> statusView = auth ? auth->statusView : engine::Ref<StatusView>();
    if (StatusView* shownIn = statusView.Get()) {
        // Waiting starts before the message shows, so that no press can slip between.
        engine::Task<bool> closed = StatusViewClosedWaiter(statusView).Wait();
        engine::Task<void> shown = shownIn->Show(*message);
        co_await shown;
        co_await closed;
    }
    if (!inner.empty()) Core::Minimal::Log(inner);
}

engine::Task<void> LoginView::FinishLogin() {
    const std::shared_ptr<LoginFlow> flow = loginFlow;
    if (!flow) {
        // Without a login flow (the flows are still loading, or the panel has no consent
        // screens) nobody can agree to anything: the player enters unconsented, and the research
        // rows carry no identity.
        Auth* auth = Auth::Instance();
        if (!auth) co_return;
        engine::Task<void> opened = auth->ShowValidateEmailAndOpenGame();
        co_await opened;
        co_return;
    }
    engine::Task<void> refreshed = flow->GetConsentFormData().UpdateConsentStatus();
    co_await refreshed;
    if (flow->HasConsentsToShow()) {
        flow->Initialize();
        engine::Task<void> shown = Show(ScreenType::ConsentIntro);
        co_await shown;
    } else {
        engine::Task<void> finished = flow->Finish();
        co_await finished;
    }
}

engine::Task<void> LoginView::CreateNewAccount() {
    SetEmailColor(engine::Color::black());
    if (createAccountFlow) {
        createAccountFlow->returnScreen = LoginFlow::ReturnScreen::Login;
        createAccountFlow->Initialize();
    }
    engine::Task<void> shown = Show(ScreenType::CreateAccount);
    co_await shown;
}

engine::Task<void> LoginView::ForgotPassword() {
    engine::Task<void> shown = Show(ScreenType::ForgotPassword);
    co_await shown;
}

engine::Task<void> LoginView::ShowRememberMeExplanation() {
    Auth* auth = Auth::Instance();
    StatusView* statusView = auth ? auth->statusView.Get() : nullptr;
    if (!statusView) co_return;
    StatusView::Options options;
    options.text = AuthText::Get("RememberMeExplanation");
    engine::Task<void> shown = statusView->Show(std::move(options));
    co_await shown;
}

void LoginView::OnBackButtonPressed() {
    TaskExtensions::Forget(Show(ScreenType::Welcome));
}

}  // namespace Orv::Authentication
