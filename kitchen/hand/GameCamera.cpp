#include "kitchen/hand/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Device.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/FocusPoint.h"

namespace Game::Scripts::V2 {
namespace {

// The straight line through (x0, y0) and (x1, y1) at x, kept between y0 and y1.
float MapClamped(float x, float x0, float y0, float x1, float y1) {
    float y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    return std::clamp(y, std::min(y0, y1), std::max(y0, y1));
}

}  // namespace

void GameCamera::Fields(engine::FieldVisitor& v) {
    v.Field("FocusPoint", FocusPoint);
    v.Field("cam", cam);
    v.Field("armLine", armLine);
}

void GameCamera::Awake() {
    if (cam.IsEmpty()) cam = GetComponent<engine::Camera>();
}

void GameCamera::Update() {
    int height = engine::Device::ScreenHeight();
    if (height <= 0) return;
    FitToAspect(static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(height));
}

float GameCamera::SizeForAspect(float aspect) const {
    // Between 4:3 and 16:9 the authored rule; beyond them the view keeps the width it has at the
    // nearer end, so a wide window sees no more kitchen than the art covers and a tall one still
    // sees a whole station (the screen's extra height is above and below the worktops).
    if (aspect > sixteenByNineThreshold) return kSixteenByNineSize * sixteenByNineThreshold / aspect;
    if (aspect < fourByThreeThreshold) return kFourByThreeSize * fourByThreeThreshold / aspect;
    return MapClamped(aspect, sixteenByNineThreshold, kSixteenByNineSize, fourByThreeThreshold,
                      kFourByThreeSize);
}

float GameCamera::ArmYForSize(float size) {
    // The shoulder moves with the bottom edge of the view, as between 4:3 and 16:9.
    const float slope = (kFourByThreeArmY - kSixteenByNineArmY) / (kFourByThreeSize - kSixteenByNineSize);
    return kSixteenByNineArmY + (size - kSixteenByNineSize) * slope;
}

void GameCamera::FitToAspect(float aspect) {
    if (std::fabs(aspect - startAspect) <= 0.05f || !(aspect > 0.0f)) return;
    startAspect = aspect;
    const float size = SizeForAspect(aspect);
    if (auto* c = cam.Get()) c->orthographicSize = size;
    if (auto* line = armLine.Get(); line && line->positionCount() > 0) {
        int last = line->positionCount() - 1;
        engine::Vector3 p = line->GetPosition(last);
        p.y = ArmYForSize(size);
        line->SetPosition(last, p);
    }
}

}  // namespace Game::Scripts::V2
