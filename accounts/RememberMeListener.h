#pragma once
// Keeps the remember-me question mark just after the end of its label, whatever the language's
// label length.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Orv::Authentication {

class RememberMeListener : public engine::Component {
public:
    static constexpr float kGap = 40.0f;
    static constexpr float kY = -16.5f;

    engine::Ref<engine::ui::RectTransform> labelTransform;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
};

}  // namespace Orv::Authentication
