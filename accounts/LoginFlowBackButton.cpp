#include "accounts/LoginFlowBackButton.h"

#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void LoginFlowBackButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("button", button);
}

void LoginFlowBackButton::Update() {
    if (!engine::Input::GetKeyUp("Escape")) return;
    if (engine::ui::Button* b = button.Get()) b->onClick.Invoke();
}

}  // namespace Orv::Authentication
