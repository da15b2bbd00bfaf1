#pragma once
// The e-mail and password screen of the sign-in panel, as far as the sign-in service and the
// screen switcher need it: its fields (named as the layout documents name them), the remember-me
// toggle the service wires at start, the restored-session display, and the re-localizing when the
// screen is shown. The login itself, the field checks and the login flow build on this class.
#include "accounts/Session.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Orv::Authentication {

class LoginView : public engine::Component {
public:
    static constexpr const char* kMaskedPassword = "********";

    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::InputField> email;
    engine::Ref<engine::ui::InputField> password;
    engine::Ref<engine::ui::Button> loginButton;
    engine::Ref<engine::ui::Button> forgotPasswordButton;
    engine::Ref<engine::ui::Button> createProfileButton;
    engine::Ref<engine::ui::Button> questionMarkButton;
    engine::Ref<engine::ui::Toggle> rememberMeToggle;

    // A remembered session is shown (the e-mail, a masked password).
    bool restoredSession = false;

    // Shows the stored session when someone is signed in.
    void RestoreSession();
    // What showing the screen does: the status text turns black and the texts are localized again.
    void OnShown();

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Orv::Authentication
