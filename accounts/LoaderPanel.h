#pragma once
// The sign-in panel's "please wait" overlay: a dimming group with a spinning symbol that fades in
// and out and catches the pointer while it is shown.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Orv::Authentication {

class LoaderPanel : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.8f;

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // Does nothing unless the group is active and enabled.
    void SetVisible(bool visible);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Orv::Authentication
