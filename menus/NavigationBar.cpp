/*
 * Links a horizontal strip, the kitchen camera and a list of focus points. A strip value or a
 * station's position becomes a target x, Nearest picks the station for it, and
 * MoveCameraToPosition slides the camera there, moves the focus and raises SwitchFocusPoint. Start
 * must run first: it measures the stations, sets the first one and then listens to the strip. The
 * events for a full plate and the end of the game put the strip at a fixed value.
 */
#include "menus/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/ScrollRect.h"
#include "menus/NavigationScrollRect.h"
#include "menus/ScreenCapture.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

using Game::Scripts::V2::FocusPoint;
using Game::Scripts::V2::GameCamera;

void NavigationBar::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("navigationScrollRect", navigationScrollRect);
    v.Field("navigationScrollView", navigationScrollView);
    v.Field("focusPointList", focusPointList);
    v.Field("useFocusPointPositions", useFocusPointPositions);
    v.Field("cam", cam);
    v.Field("navigationCamera", navigationCamera);
}

void NavigationBar::Awake() {
    if (navigationCamera.IsEmpty())
        if (auto* capture = engine::FindFirstObjectByType<ScreenCapture>())
            navigationCamera = capture->captureCamera();
}

void NavigationBar::Start() {
    if (cam.IsEmpty()) cam = engine::Camera::main();
    bool any = false;
    // Empty references are skipped. The extremes are compared by x alone, but the whole position
    // is stored.
    for (const auto& ref : focusPointList) {
        FocusPoint* point = ref.Get();
        if (!point) continue;
        any = true;
        const engine::Vector3 p = point->transform()->position();
        if (p.x < leftMostPoint.x) leftMostPoint = p;
        if (p.x > rightMostPoint.x) rightMostPoint = p;
    }
    if (!any) {
        engine::Log::Error("NavigationBar has no focus points: the navigation bar needs at least one");
        // Leaves started_ false and the strip without a listener, so strip values do not move the
        // camera.
        return;
    }
    if (GameCamera* kitchenCamera = gameCamera()) {
        kitchenCamera->leftMostPoint = leftMostPoint;
        kitchenCamera->rightMostPoint = rightMostPoint;
    }
    currentFocusPoint = focusPointList.front();
    // Set before listening: the bar starts on the first station and must not move the camera.
    SetStripValue(1.0f);
    if (engine::ui::ScrollRect* strip = navigationScrollView.Get()) {
        // Remembers which strip holds the listener, so that removal reaches that one even if
        // navigationScrollView changes later.
        listenedStrip_ = strip;
        stripListener_ = strip->onValueChanged.AddListener(
            [this](engine::Vector2 value) { CalculateCameraPositionFromSliderValue(value.x); });
    }
    started_ = true;
}

void NavigationBar::OnEnable() {
    QEventManager::instance().AddListener<FullPlateEvent>(this, &NavigationBar::OnFullPlate);
    QEventManager::instance().AddListener<EndGameEvent>(this, &NavigationBar::OnEndGame);
}

void NavigationBar::OnDisable() {
    QEventManager::instance().RemoveListener<FullPlateEvent>(this, &NavigationBar::OnFullPlate);
    QEventManager::instance().RemoveListener<EndGameEvent>(this, &NavigationBar::OnEndGame);
}

void NavigationBar::OnDestroy() {
    // The strip's listener captures `this` and must be gone before the bar is.
    StopListeningToStrip();
    move_.Kill();
}

void NavigationBar::StopListeningToStrip() {
    if (engine::ui::ScrollRect* strip = listenedStrip_.Get())
        strip->onValueChanged.RemoveListener(stripListener_);
    listenedStrip_.Reset();
    stripListener_ = 0;
}

GameCamera* NavigationBar::gameCamera() const {
    // The GameCamera on the bar's own camera is preferred; the scene search is the fallback.
    if (engine::Camera* main = cam.Get())
        if (auto* onCamera = main->GetComponent<GameCamera>()) return onCamera;
    return engine::FindFirstObjectByType<GameCamera>();
}

float NavigationBar::StripValue() const {
    const engine::ui::ScrollRect* strip = navigationScrollView.Get();
    return strip ? strip->horizontalNormalizedPosition() : 0.0f;
}

void NavigationBar::SetStripValue(float value) {
    if (engine::ui::ScrollRect* strip = navigationScrollView.Get())
        strip->SetHorizontalNormalizedPosition(value);
}

void NavigationBar::CalculateCameraPositionFromSliderValue(float value) {
    // While repositioningNavigationBar is set, a change of the strip does not move the camera.
    if (repositioningNavigationBar || !started_) return;
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    engine::Vector3 target = camera->transform()->position();
    // The strip runs against x: value 1 is x = 0 and value 0 is the rightmost point. With that
    // point at 8, a value of 0.25 gives x = 6.
    target.x = (1.0f - value) * rightMostPoint.x;
    MoveCameraToPosition(target, false);
}

void NavigationBar::CalculateCameraPositionFromFocusPoint(FocusPoint& newFocusPoint) {
    MoveCameraToPosition(newFocusPoint.transform()->position(), true);
}

FocusPoint* NavigationBar::Nearest(float x, std::vector<FocusPoint*>* replaced) {
    // A point counts when it is closer than rightMostPoint.x; if none is, the last potential
    // station is returned. On equal distances the earlier point in the list wins.
    float best = rightMostPoint.x;
    FocusPoint* candidate = potentialFocusStation.Get();
    for (const auto& ref : focusPointList) {
        FocusPoint* point = ref.Get();
        if (!point) continue;
        const float distance = std::fabs(point->transform()->position().x - x);
        if (distance < best) {
            best = distance;
            // The list can include the final winner. With points at 0, 4 and 8, x = 7 and 8 as the
            // last station, the walk replaces 8 by 0, then 0 by 4, then 4 by 8, and so collects 8,
            // 0 and 4.
            if (replaced && candidate && candidate != point) replaced->push_back(candidate);
            candidate = point;
        }
    }
    return candidate;
}

FocusPoint* NavigationBar::GetCurrentFocusPoint(engine::Vector3 newPosition) {
    // The same walk as a move, without touching anyone's focus.
    return Nearest(newPosition.x, nullptr);
}

void NavigationBar::MoveCameraToPosition(engine::Vector3 newPosition, bool reposSlider) {
    std::vector<FocusPoint*> replaced;
    FocusPoint* candidate = Nearest(newPosition.x, &replaced);
    potentialFocusStation = candidate;
    // A point passed over on the way to the nearest one loses focus, but never the one chosen:
    // scrolling within the current station leaves it in focus.
    for (FocusPoint* point : replaced)
        if (point != candidate) point->FocusOnStation(false);

    // Within the current station nothing moves and no event is raised.
    if (candidate && candidate != currentFocusPoint.Get()) {
        // Either stops exactly at the station or keeps the requested x, which may lie beside it.
        if (useFocusPointPositions) newPosition.x = candidate->transform()->position().x;
        if (GameCamera* kitchenCamera = gameCamera()) {
            kitchenCamera->FocusPoint = candidate;
            kitchenCamera->XPositionValue = newPosition.x;
        }
        // Set when the move starts, not when it ends, so further strip values during the slide are
        // compared with the new station and do not restart it.
        currentFocusPoint = candidate;
        // A move still under way gives way to the new one (its station never gets focus).
        move_.Kill();
        if (engine::Camera* camera = cam.Get()) {
            // The station may be destroyed during the slide, so the callback holds a handle and
            // checks it on arrival.
            engine::Ref<FocusPoint> arriving(candidate);
            move_ = engine::Tweens::MoveX(*camera->transform(), newPosition.x, kMoveSeconds)
                        .SetEase(engine::Ease::OutQuint)
                        .OnComplete([arriving] {
                            if (FocusPoint* point = arriving.Get()) point->FocusOnStation(true);
                        });
        } else {
            // Without a camera there is no slide to wait for, so focus comes at once.
            candidate->FocusOnStation(true);
        }
        // Raised as the slide begins; with a camera, the station gets its focus later, on arrival.
        Game::Scripts::V2::SwitchFocusPoint e;
        e.fp = candidate;
        QEventManager::instance().Raise(e);
    }
    if (reposSlider)
        if (NavigationScrollRect* strip = navigationScrollRect.Get()) strip->RepositionSlider();
}

void NavigationBar::SetCameraToFocusPoint(FocusPoint*) {
    // Sets the strip to one fixed value, whichever station is current.
    SetStripValue(kEndOfGameStripValue);
}

void NavigationBar::OnFullPlate(const FullPlateEvent&) {
    SetCameraToFocusPoint(currentFocusPoint.Get());
}

void NavigationBar::OnEndGame(const EndGameEvent&) {
    SetCameraToFocusPoint(currentFocusPoint.Get());
}

void NavigationBar::MoveToStationNearest(float x) {
    NavigationScrollRect* strip = navigationScrollRect.Get();
    const float right = rightMostPoint.x;
    // The share of the way from x = 0 to the rightmost point, clamped: with that point at 8, x = 6
    // gives 0.75 and x = 10 gives 1. The test on `right` avoids dividing by zero.
    const float fraction = right > 0.0f ? std::clamp(x / right, 0.0f, 1.0f) : 0.0f;
    if (strip) {
        strip->ClickAtFraction(fraction);
    } else {
        // The strip's value is the reverse of the fraction: 0.75 becomes 0.25, which the
        // conversion turns back into x = 6.
        CalculateCameraPositionFromSliderValue(1.0f - fraction);
    }
}
