#pragma once
// Escape works as the screen's back button: releasing it presses the button.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace Orv::Authentication {

class LoginFlowBackButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
};

}  // namespace Orv::Authentication
