#pragma once
// The screen-edge indicator of the cat. While the cat is in the kitchen but away from the middle of
// the view, it sits at the screen edge on the cat's side with a pulsing mark, its arrow (drawn
// pointing right) mirrored on the left edge; within 20 world units of the screen centre it hides.
// Tapping it moves the camera to the cat: through the navigation bar when the scene has one (so the
// strip follows), else by moving the camera itself.
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/hand/ICameraNavigator.h"

namespace Game::Scripts::V2 {

class DisturbanceIcon : public engine::Component {
public:
    static constexpr float kPulseSeconds = 0.5f;
    // The cat counts as in view within this distance of the screen centre (world units).
    static constexpr float kHideDistance = 20.0f;
    // Camera travel when no navigation bar moves it (as the bar does).
    static constexpr float kCameraMoveSeconds = 1.2f;

    // This object's rect transform when not set.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    // The pulsing mark.
    engine::Ref<engine::ui::RectTransform> exclamationRectTransform;
    // This object's button when not set.
    engine::Ref<engine::ui::Button> iconButton;
    // The scene's navigation bar (found in the scene when not set; may be absent).
    engine::Ref<ICameraNavigator> navigationBar;
    float offSetX = 125.0f;
    // The mark's size at the other end of its pulse.
    float scaleFactor = 1.0f;
    // The main camera when not set.
    engine::Ref<engine::Camera> cameraMain;
    // The canvas above this object when not set.
    engine::Ref<engine::ui::Canvas> canvas;
    // The canvas's reference resolution.
    engine::Vector2 refRes{1920.0f, 1080.0f};
    // The indicator's pictures (the images of this object and its children when not set).
    std::vector<engine::Ref<engine::ui::Image>> images;
    // The cat.
    engine::Ref<engine::Transform> targetTrans;

    // Starts following `target`.
    void InitWithDisturbance(engine::Transform* target);
    // Stops following and hides.
    void HideIndicator();
    // The tap: the camera goes to the cat.
    void OnIconClicked();
    // The pictures are showing.
    bool IsShowing() const { return showing_; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowPictures(bool show);
    // The width of the screen in canvas units (the reference width when the canvas has none).
    float CanvasWidth() const;

    engine::Tween pulse_;
    engine::Tween cameraMove_;
    bool showing_ = true;
};

}  // namespace Game::Scripts::V2
