#pragma once
// Colours a sign-in button by its role (login, sign-up, accept, cancel, close ...) from the shared
// palette: normal = primary, highlighted = dark, pressed = light, disabled = disabled; the
// selected colour, multiplier and fade time stay as the layout set them.
#include "engine/json/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace Orv::Authentication {

class ButtonStyle : public engine::Component {
public:
    enum class ButtonType {
        Default = 0,
        Login = 1,
        OldLogin = 2,
        SignUp = 3,
        SendResetMail = 4,
        OpenWebProfile = 5,
        Accept = 6,
        Cancel = 7,
        Close = 8,
    };
    ENGINE_ENUM_NAMES_IN_CLASS(ButtonType, {ButtonType::Default, "Default"}, {ButtonType::Login, "Login"},
                               {ButtonType::OldLogin, "OldLogin"}, {ButtonType::SignUp, "SignUp"},
                               {ButtonType::SendResetMail, "SendResetMail"},
                               {ButtonType::OpenWebProfile, "OpenWebProfile"}, {ButtonType::Accept, "Accept"},
                               {ButtonType::Cancel, "Cancel"}, {ButtonType::Close, "Close"})

    engine::Ref<engine::ui::Button> button;
    ButtonType type = ButtonType::Default;

    void SetType(ButtonType newType);
    void UpdateColor();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
