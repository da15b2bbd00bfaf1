/*
 * Picks each frame whether a canvas scales by width or height, by comparing aspect ratios.
 */
#include "accounts/CanvasScalerAutomaticMatch.h"

#include "engine/platform/Device.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void CanvasScalerAutomaticMatch::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("canvasScaler", canvasScaler);
}

void CanvasScalerAutomaticMatch::Update() {
    engine::ui::CanvasScaler* scaler = canvasScaler.Get();
    const int height = engine::Device::ScreenHeight();
    // Both heights are divisors below.
    if (!scaler || height <= 0 || scaler->referenceResolution.y <= 0.0f) return;
    const float reference = scaler->referenceResolution.x / scaler->referenceResolution.y;
    const float screen = static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(height);
    // A 1920x1080 layout (1.78) on a 1080x1920 screen (0.56) gives 0, matching width; a 2400x1080
    // screen (2.22) gives 1, matching height.
    scaler->matchWidthOrHeight = reference >= screen ? 0.0f : 1.0f;
}

}  // namespace Orv::Authentication
