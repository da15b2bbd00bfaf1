#pragma once
// The kitchen camera. Every frame it fits the view to the screen's shape: between 16:9 and 4:3 the
// orthographic size goes from 11.24 to 15 and the arm's shoulder point from y -5 to -9, so the
// worktops fill the screen and the arm still starts below it. Wider screens (phones held sideways,
// 21:9) and taller ones (phones held upright) keep the view's width at 40 units, so the art reaches
// the window's edges and every object of a station stays in view. Moving between stations (and the
// extreme points and XPositionValue) belongs to the navigation bar.
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class FocusPoint;

class GameCamera : public engine::Component {
public:
    static constexpr float kSixteenByNineSize = 11.24f;
    static constexpr float kFourByThreeSize = 15.0f;
    static constexpr float kSixteenByNineArmY = -5.0f;
    static constexpr float kFourByThreeArmY = -9.0f;

    engine::Vector3 leftMostPoint{std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity()};
    engine::Vector3 rightMostPoint{-std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity()};
    float XPositionValue = 0.0f;
    // The station the camera looks at.
    engine::Ref<::Game::Scripts::V2::FocusPoint> FocusPoint;
    // This object's camera when not set.
    engine::Ref<engine::Camera> cam;
    float fourByThreeThreshold = 1.3333334f;
    float sixteenByNineThreshold = 1.7777778f;
    float startAspect = 1.7777778f;
    engine::Ref<engine::LineRenderer> armLine;

    // Applies the size and arm rule for `aspect` when it differs from the last one by more than 0.05.
    void FitToAspect(float aspect);
    // The orthographic size and the arm's shoulder y the rule gives.
    float SizeForAspect(float aspect) const;
    static float ArmYForSize(float size);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Game::Scripts::V2
