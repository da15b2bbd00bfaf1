/*
 * Sends the reset request and reports on it independently. A press on send starts
 * SendResetPasswordEmail without waiting for it, then opens the status view, so the message
 * appears whatever becomes of the request. Both buttons reach the other screens through the Auth
 * instance and do nothing visible when it is absent.
 */
#include "accounts/ForgotPasswordView.h"

#include <exception>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/InternalErrorException.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/TaskExtensions.h"
#include "core/WebService.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void ForgotPasswordView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("email", email);
    v.Field("sendButton", sendButton);
    v.Field("backButton", backButton);
}

void ForgotPasswordView::Awake() {
    // Each press resolves the Ref anew, so a listener that outlives the view finds null and does
    // nothing.
    const engine::Ref<ForgotPasswordView> self(this);
    if (auto* b = sendButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnSendButtonPressed();
        });
    if (auto* b = backButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnBackButtonPressed();
        });
}

void ForgotPasswordView::OnSendButtonPressed() {
    // Started before the status view is looked up, so the request goes ahead even when there is no
    // view to show the message.
    TaskExtensions::Forget(SendResetPasswordEmail());
    Auth* auth = Auth::Instance();
    StatusView* statusView = auth ? auth->statusView.Get() : nullptr;
    if (!statusView) return;
    StatusView::Options options;  // its close button returns to Login
    options.text = AuthText::Get("PasswordResetEmailWasSent") + "\n" + AuthText::Get("PleaseCheckSpam");
    TaskExtensions::Forget(statusView->Show(std::move(options)));
}

void ForgotPasswordView::OnBackButtonPressed() {
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr)
        TaskExtensions::Forget(switcher->ShowScreen(ScreenType::Login));
}

engine::Task<void> ForgotPasswordView::SendResetPasswordEmail() {
    try {
        // An unassigned field sends an empty address; no syntax check is made here.
        const std::string address = email.Get() ? email.Get()->text() : std::string();
        RequestPackage package(EndpointCollection::Get(EndpointType::SendResetPasswordEmail),
                               TextDictionary{{"email", address}});
        engine::Task<SendResetEmailResponse> request = WebService::Request<SendResetEmailResponse>(package);
        co_await request;
    } catch (...) {
        // Keeps the original exception as the inner cause, so the reason survives behind the code.
        throw InternalErrorException(142, std::current_exception());
    }
}

}  // namespace Orv::Authentication
