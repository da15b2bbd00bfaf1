#pragma once
// The forgot-password screen: one e-mail field. Send asks the platform for a reset e-mail and at
// once tells the player it was sent (the platform answers the same for any address, so the reply
// says nothing worth waiting for); back returns to the login screen.
#include <string>

#include "core/ServerResponse.h"
#include "engine/async/Task.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Orv::Authentication {

class ForgotPasswordView : public engine::Component {
public:
    struct SendResetEmailResponse {
        std::string status;
    };

    engine::Ref<engine::ui::InputField> email;
    engine::Ref<engine::ui::Button> sendButton;
    engine::Ref<engine::ui::Button> backButton;

    void OnSendButtonPressed();
    void OnBackButtonPressed();
    // Any failure is InternalErrorException 142.
    engine::Task<void> SendResetPasswordEmail();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

inline void from_json(const nlohmann::json& j, ForgotPasswordView::SendResetEmailResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
}

}  // namespace Orv::Authentication
