#include "accounts/LoginView.h"

#include "accounts/Auth.h"
#include "engine/scene/FieldVisitor.h"
#include "localization/SceneLocalization.h"

namespace Orv::Authentication {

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
}

void LoginView::RestoreSession() {
    restoredSession = Auth::IsLoggedIn();
    if (!restoredSession) return;
    const Session stored = Auth::session();
    if (auto* field = email.Get()) field->SetTextWithoutNotify(stored.email);
    if (auto* field = password.Get()) field->SetTextWithoutNotify(kMaskedPassword);
}

void LoginView::OnShown() {
    if (auto* status = statusText.Get()) status->color = engine::Color::black();
    SceneLocalization::Localize(*gameObject());
}

}  // namespace Orv::Authentication
