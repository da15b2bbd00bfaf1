#pragma once
// The navigation bar's strip, on the scroll view's object. Dragging it scrolls the kitchen picture
// (and so moves the camera, through the bar); a click without a drag sends the camera to the
// station shown at that place: a click at the fraction f of the strip's width counts as the strip
// value 1 − f. After either, the strip glides to where the camera now is.
#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "kitchen/hand/GameCamera.h"

namespace engine::ui {
class ScrollRect;
}

class NavigationBar;

class NavigationScrollRect : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IBeginDragHandler {
public:
    static constexpr float kRepositionSeconds = 0.2f;

    // Found when the strip wakes, unless set: the bar above it, the kitchen camera, its scroll view.
    engine::Ref<NavigationBar> navigationBar;
    engine::Ref<Game::Scripts::V2::GameCamera> gameCamera;
    engine::Ref<engine::ui::ScrollRect> thisScrollRect;
    bool dragging = false;

    // Moves the strip to the camera's place between the left-most and right-most stations.
    void RepositionSlider();
    // Glides the strip's value to 1 − sliderPosition over 0.2 s (out-quint); the bar ignores the
    // strip meanwhile.
    void PositionSlider(float sliderPosition);

    // The click at a fraction of the strip's width (0 its left edge, 1 its right edge).
    void ClickAtFraction(float fraction);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Tween slide_;
};
