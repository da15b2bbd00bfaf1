#pragma once
// How far the stand-alone consent form has come through the forms it shows: a fill that grows
// along its bar ("Fill" scaled horizontally, so its pivot sits at its left edge) from the last
// value to current / total over `animationDuration` seconds, following `animationCurve`.
#include "core/ColorSchemes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Orv::Authentication {

class ConsentProgressBar : public engine::Component {
public:
    ColorSchemes::ColorMode fillColor = ColorSchemes::ColorMode::Green;
    // From 0 to 1 over [0, 1].
    engine::Ease animationCurve = engine::Ease::OutCubic;
    float animationDuration = 0.4f;

    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::RectTransform> fillRectTransform;
    float animationProgress = 1.0f;
    float prevProgress = 0.0f;
    float progress = 0.0f;
    int total = 0;
    int current = 0;

    void SetTotal(int total);
    void IncrementCurrent();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Orv::Authentication
