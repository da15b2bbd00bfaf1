#pragma once
// ScrollRect: a scroll view. `content` moves inside `viewport` (this object's rectangle when not
// set; give the viewport a RectMask2D to hide what lies outside) when dragged or scrolled with the
// wheel, horizontally and/or vertically.
//
// normalizedPosition: 0..1 on each axis, (0, 0) with the content's lower-left corner at the
// viewport's, (1, 1) at the upper right; ScrollToTop() shows the top of the content. A content no
// larger than the viewport stays at its top/left.
//
// Clamped keeps the content within the viewport; Elastic lets a drag pull past the edges and
// springs back; Unrestricted does neither. With inertia the content glides on after a drag.
// Scroll bars follow the position and size, and move the content when the player drags them.
#include "engine/input/EventHandlers.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
ENGINE_ENUM_NAMES(MovementType, {MovementType::Unrestricted, "Unrestricted"},
                  {MovementType::Elastic, "Elastic"}, {MovementType::Clamped, "Clamped"})

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    // Units moved per line of wheel scrolling.
    float scrollSensitivity = 1.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<Vector2> onValueChanged;

    ScrollRect() = default;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    void ScrollToTop() { SetVerticalNormalizedPosition(1.0f); }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* View() const;
    // Content and viewport rectangles in the viewport's local space.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content lies outside where it may be (0 inside), for a content moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void MoveContent(Vector2 delta);
    void SetContentAnchoredPosition(Vector2 position);
    void UpdateScrollbars();
    void SetNormalizedAxis(int axis, float value);
    bool LocalPoint(Vector2 screen, Vector2& local) const;
    void Notify();

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Vector2 previousPosition_;
    Vector2 lastNotified_{-1.0f, -1.0f};
    bool updatingScrollbars_ = false;
    int horizontalListener_ = 0;
    int verticalListener_ = 0;
    Ref<Scrollbar> listenedHorizontal_;
    Ref<Scrollbar> listenedVertical_;
};

}  // namespace engine::ui
