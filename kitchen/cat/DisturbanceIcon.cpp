/*
 * Keeps an indicator at the left or right screen edge, on the side where the target lies, and
 * moves the camera there on a click. InitWithDisturbance sets the target and HideIndicator clears
 * it; in between, Update works out side, position and visibility anew each frame from the camera's
 * centre. Visibility is switched on the images, not on the object, so Update keeps running while
 * the indicator is hidden.
 */
#include "kitchen/cat/DisturbanceIcon.h"

#include <cmath>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"

namespace Game::Scripts::V2 {

void DisturbanceIcon::Fields(engine::FieldVisitor& v) {
    v.Field("rectTransform", rectTransform);
    v.Field("exclamationRectTransform", exclamationRectTransform);
    v.Field("iconButton", iconButton);
    v.Field("navigationBar", navigationBar);
    v.Field("offSetX", offSetX);
    v.Field("scaleFactor", scaleFactor);
    v.Field("cameraMain", cameraMain);
    v.Field("canvas", canvas);
    v.Field("images", images);
    v.Field("targetTrans", targetTrans);
}

void DisturbanceIcon::Awake() {
    if (rectTransform.IsEmpty()) rectTransform = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (iconButton.IsEmpty()) iconButton = GetComponent<engine::ui::Button>();
    if (canvas.IsEmpty()) canvas = GetComponentInParent<engine::ui::Canvas>(true);
    if (images.empty())
        for (engine::ui::Image* image : gameObject()->GetComponentsInChildren<engine::ui::Image>(true))
            images.push_back(image);
    // The reference resolution is read from the root canvas's scaler, or from this canvas when it
    // has no root, and serves CanvasWidth as a fallback.
    if (auto* c = canvas.Get()) {
        engine::ui::Canvas* root = c->rootCanvas();
        engine::ui::CanvasScaler* scaler = (root ? root : c)->GetComponent<engine::ui::CanvasScaler>();
        if (scaler) refRes = scaler->referenceResolution;
    }
    if (auto* mark = exclamationRectTransform.Get()) {
        // Endless yoyo between the mark's own scale and scaleFactor; it has no end of its own, so
        // OnDestroy kills it.
        pulse_ = engine::Tweens::Scale(*mark, engine::Vector3(scaleFactor, scaleFactor, 1.0f), kPulseSeconds)
                     .SetEase(engine::Ease::InCirc)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (auto* button = iconButton.Get()) {
        engine::Ref<DisturbanceIcon> self(this);
        button->onClick.AddListener([self] {
            if (auto* icon = self.Get()) icon->OnIconClicked();
        });
    }
    // Nothing to point at yet.
    ShowPictures(targetTrans.Get() != nullptr);
}

void DisturbanceIcon::Start() {
    if (cameraMain.IsEmpty()) cameraMain = engine::Camera::main();
    if (navigationBar.IsEmpty()) navigationBar = engine::FindFirstObjectByType<ICameraNavigator>();
}

void DisturbanceIcon::OnDestroy() {
    pulse_.Kill();
    cameraMove_.Kill();
}

void DisturbanceIcon::InitWithDisturbance(engine::Transform* target) {
    targetTrans = target;
    // Places the indicator at once instead of a frame later. If no camera is set yet, this hides
    // the pictures, and a later Update shows them once Start has found one.
    Update();
}

void DisturbanceIcon::HideIndicator() {
    targetTrans = nullptr;
    ShowPictures(false);
}

void DisturbanceIcon::Update() {
    engine::Transform* target = targetTrans.Get();
    engine::Camera* cam = cameraMain.Get();
    if (!target || !cam) {
        ShowPictures(false);
        return;
    }
    const float centreX = cam->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}).x;
    // Positive when the target is left of the camera's centre: centre 2, target -5 gives d = 7, so
    // the left edge. At exactly 0 the indicator keeps its last side.
    const float d = centreX - target->position().x;
    if (auto* rect = rectTransform.Get()) {
        // The arrow is drawn pointing right; on the left edge the indicator is mirrored. Its own
        // right edge keeps it just inside the screen edge.
        const float edge = rect->rect().xMax();
        // With a canvas 1920 wide and edge 60, x becomes 60 - 960 = -900 on the left and 960 - 60
        // = 900 on the right. This holds for a rect anchored at the canvas centre.
        const float width = CanvasWidth();
        engine::Vector2 anchored = rect->anchoredPosition();
        if (d > 0.0f) {
            rect->SetLocalScale({-1.0f, 1.0f, 1.0f});
            anchored.x = edge - 0.5f * width;
        } else if (d < 0.0f) {
            rect->SetLocalScale({1.0f, 1.0f, 1.0f});
            anchored.x = 0.5f * width - edge;
        }
        rect->SetAnchoredPosition(anchored);
    }
    // A target nearer to the centre than kHideDistance, measured in world units along x, needs no
    // pointer.
    ShowPictures(std::fabs(d) >= kHideDistance);
}

float DisturbanceIcon::CanvasWidth() const {
    // On a screen of another shape than the reference the canvas is wider or narrower than the
    // reference resolution; its own width keeps the indicator at the visible edge.
    if (auto* c = canvas.Get()) {
        engine::ui::Canvas* root = c->rootCanvas();
        if (auto* rect = (root ? root : c)->rectTransform(); rect && rect->rect().width > 0.0f)
            return rect->rect().width;
    }
    return refRes.x;
}

void DisturbanceIcon::OnIconClicked() {
    engine::Transform* target = targetTrans.Get();
    if (!target) return;
    // A navigator, when there is one, takes over the move; the tween below is the fallback and
    // changes only the camera's x.
    if (auto* bar = navigationBar.Get()) {
        bar->MoveCameraToPosition(target->position(), true);
        return;
    }
    engine::Camera* cam = cameraMain.Get();
    if (!cam) return;
    // A click during a running move drops that move, so two tweens never pull the camera at once.
    cameraMove_.Kill();
    cameraMove_ = engine::Tweens::MoveX(*cam->transform(), target->position().x, kCameraMoveSeconds)
                      .SetEase(engine::Ease::OutQuint);
}

void DisturbanceIcon::ShowPictures(bool show) {
    showing_ = show;
    for (const auto& ref : images)
        if (auto* image = ref.Get()) image->SetEnabled(show);
}

}  // namespace Game::Scripts::V2
