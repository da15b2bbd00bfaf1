#pragma once
// Keeps the whole reference layout on screen whatever the window's shape: the canvas scaler fits
// the width on screens narrower than the layout (a phone held upright) and the height otherwise.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasScaler.h"

namespace Orv::Authentication {

class CanvasScalerAutomaticMatch : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
};

}  // namespace Orv::Authentication
