#pragma once
// The kitchen's navigation bar: a horizontal strip (a scroll view holding a picture of the whole
// kitchen) that moves the camera between the stations, and follows the camera when it moves.
//
// The strip's value v (its horizontal scroll position, 0..1) stands for the world x
// (1 − v) × rightMostPoint.x: v = 1 is x = 0, v = 0 the right-most station. Lay the kitchen out
// with its left-most focus point at x = 0 so that the whole strip reaches every station.
//
// Scrolling or clicking the strip picks the focus point nearest that x. Picking another station
// than the current one moves the camera there over 1.2 s (out-quint), raises SwitchFocusPoint
// and, once the camera has arrived, tells the station it has focus. Picking the current station
// changes nothing. A full plate or the end of the game sets the strip to 0.4.
//
// Scripted play (bots, tests) moves the camera with MoveToStationNearest(x): the same path as a
// player's click on the strip at the place that shows x.
#include <limits>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/hand/GameCamera.h"
#include "kitchen/hand/ICameraNavigator.h"
#include "telemetry/MenuEvents.h"

namespace engine::ui {
class ScrollRect;
}

class NavigationScrollRect;

// The kitchen (the cat's screen-edge indicator) moves the camera through the bar as an
// ICameraNavigator, so that it does not depend on the menus.
class NavigationBar : public engine::Component, public Game::Scripts::V2::ICameraNavigator {
public:
    static constexpr float kMoveSeconds = 1.2f;
    // Where the strip goes when the plate is full or the game ends (the serving end).
    static constexpr float kEndOfGameStripValue = 0.4f;

    engine::Ref<NavigationScrollRect> navigationScrollRect;
    engine::Ref<engine::ui::ScrollRect> navigationScrollView;
    // The stations' focus points; at least one.
    std::vector<engine::Ref<Game::Scripts::V2::FocusPoint>> focusPointList;
    // The camera stops exactly on a station rather than on the x asked for.
    bool useFocusPointPositions = true;
    engine::Vector3 leftMostPoint{std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity()};
    engine::Vector3 rightMostPoint{-std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity()};
    // Set while the strip is being moved to follow the camera: its own scroll changes are ignored.
    bool repositioningNavigationBar = false;
    // The main camera (found when the bar starts, unless set).
    engine::Ref<engine::Camera> cam;
    // The camera that draws the strip's picture (the scene's ScreenCapture).
    engine::Ref<engine::Camera> navigationCamera;
    engine::Ref<Game::Scripts::V2::FocusPoint> potentialFocusStation;
    engine::Ref<Game::Scripts::V2::FocusPoint> currentFocusPoint;

    // The strip moved to `value`: the camera goes to the station nearest (1 − value) × rightMostPoint.x.
    void CalculateCameraPositionFromSliderValue(float value);
    // Moves the camera to `newFocusPoint`'s station and the strip after it.
    void CalculateCameraPositionFromFocusPoint(Game::Scripts::V2::FocusPoint& newFocusPoint);
    void MoveCameraToPosition(engine::Vector3 newPosition, bool reposSlider) override;
    // The focus point nearest `newPosition` in x; when none is nearer than rightMostPoint.x, the
    // last one picked (null before the first pick).
    Game::Scripts::V2::FocusPoint* GetCurrentFocusPoint(engine::Vector3 newPosition);
    // Sets the strip to 0.4, whichever point it is given.
    void SetCameraToFocusPoint(Game::Scripts::V2::FocusPoint* focusPoint);

    // As a click on the strip where it shows world x (kept within the strip's ends): the camera goes
    // to the station nearest x, and the strip follows.
    void MoveToStationNearest(float x);

    // The kitchen camera (on the main camera's object, else the scene's first).
    Game::Scripts::V2::GameCamera* gameCamera() const;
    // The strip's value now (its horizontal scroll position).
    float StripValue() const;
    // The camera's move to its station is under way.
    bool CameraMoving() const { return move_.IsActive(); }

    void OnFullPlate(const FullPlateEvent& e);
    void OnEndGame(const EndGameEvent& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetStripValue(float value);
    // The nearest point (ties: the first in the list); every point that was the candidate before
    // it, in this walk or the last one, is listed in `replaced`.
    Game::Scripts::V2::FocusPoint* Nearest(float x, std::vector<Game::Scripts::V2::FocusPoint*>* replaced);
    void StopListeningToStrip();

    engine::Tween move_;
    engine::Ref<engine::ui::ScrollRect> listenedStrip_;
    int stripListener_ = 0;
    bool started_ = false;
};
