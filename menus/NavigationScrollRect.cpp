/*
 * Tells a click on the strip from the end of a drag, and keeps the strip in line with the camera.
 * OnBeginDrag sets dragging and OnPointerUp reads it: a click goes through ClickAtFraction to the
 * bar, while a drag goes straight to RepositionSlider. Both paths lead to PositionSlider, which
 * glides the scroll view. The bar's repositioningNavigationBar is shared state: it is raised while
 * the glide runs, so that the bar does not take the glide's own scroll changes for the player's.
 */
#include "menus/NavigationScrollRect.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "menus/NavigationBar.h"
#include "menus/Utilities.h"

using Game::Scripts::V2::GameCamera;
using SharedUtilities::Utilities;

void NavigationScrollRect::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("navigationBar", navigationBar);
    v.Field("gameCamera", gameCamera);
    v.Field("thisScrollRect", thisScrollRect);
}

void NavigationScrollRect::Awake() {
    if (thisScrollRect.IsEmpty()) thisScrollRect = GetComponent<engine::ui::ScrollRect>();
    if (gameCamera.IsEmpty()) gameCamera = engine::FindFirstObjectByType<GameCamera>();
    if (navigationBar.IsEmpty()) navigationBar = gameObject()->GetComponentInParent<NavigationBar>(true);
}

void NavigationScrollRect::OnDestroy() {
    // Stopping the slide also clears the bar's flag, so the bar does not go on ignoring the strip.
    slide_.Kill();
}

void NavigationScrollRect::OnPointerDown(engine::PointerEventData&) {
    // Declared so that the release comes back here; the press itself does nothing.
}

void NavigationScrollRect::OnBeginDrag(engine::PointerEventData&) {
    dragging = true;
}

void NavigationScrollRect::OnPointerUp(engine::PointerEventData& e) {
    // No drag began, so this is a click. A pointer that cannot be mapped into the rectangle, or a
    // rectangle without width, falls through to plain repositioning.
    if (!dragging) {
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform());
        engine::Vector2 local;
        if (rect && engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                        *rect, e.position, engine::ui::RectTransformUtility::EventCameraFor(*rect), local)) {
            const engine::RectF r = rect->rect();
            if (r.width > 0.0f) {
                ClickAtFraction(Utilities::Normalize(r.xMax(), r.x, local.x, 1.0f, 0.0f));
                return;
            }
        }
    }
    RepositionSlider();
    dragging = false;
}

void NavigationScrollRect::ClickAtFraction(float fraction) {
    // The strip value runs against the fraction: a click at 0.25 asks the bar for 0.75, which
    // stands for 0.25 × rightMostPoint.x.
    if (NavigationBar* bar = navigationBar.Get())
        bar->CalculateCameraPositionFromSliderValue(1.0f - fraction);
    RepositionSlider();
    dragging = false;
}

void NavigationScrollRect::RepositionSlider() {
    NavigationBar* bar = navigationBar.Get();
    if (!bar) return;
    slide_.Kill();
    bar->repositioningNavigationBar = true;
    GameCamera* camera = gameCamera.Get();
    if (!camera) camera = bar->gameCamera();
    float p = 0.0f;
    if (camera) {
        // With stations from 0 to 20 and the camera at 5, p is 0.25 and the strip glides to 0.75.
        const float left = camera->leftMostPoint.x, right = camera->rightMostPoint.x;
        // One station (or none): the range is empty and the strip stays at that station's end.
        if (right > left) p = Utilities::Normalize(right, left, camera->XPositionValue, 1.0f, 0.0f);
    }
    PositionSlider(p);
}

void NavigationScrollRect::PositionSlider(float sliderPosition) {
    NavigationBar* bar = navigationBar.Get();
    engine::ui::ScrollRect* strip = thisScrollRect.Get();
    // The slide taken over clears the flag as it stops: kill it before setting the flag again.
    slide_.Kill();
    if (!bar) return;
    if (!strip) {
        // No slide will start that could clear the flag RepositionSlider has set, so it is cleared
        // here.
        bar->repositioningNavigationBar = false;
        return;
    }
    bar->repositioningNavigationBar = true;
    // The callback holds a reference, not a raw pointer, as the bar may be gone when the slide
    // stops.
    engine::Ref<NavigationBar> owner(bar);
    slide_ = engine::Tweens::To(*strip, &engine::ui::ScrollRect::horizontalNormalizedPosition,
                                &engine::ui::ScrollRect::SetHorizontalNormalizedPosition,
                                1.0f - sliderPosition, kRepositionSeconds)
                 .SetEase(engine::Ease::OutQuint)
                 .OnKill([owner] {
                     if (NavigationBar* b = owner.Get()) b->repositioningNavigationBar = false;
                 });
}
