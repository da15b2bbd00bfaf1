#pragma once
// What a pointer handler is told about one press, release, click or drag. The input system fills
// it and may add to it; components only read it (and may forward it to another object).
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    // Screen position in pixels, origin at the bottom left.
    Vector2 position;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    // Where the pointer went down.
    Vector2 pressPosition;
    InputButton button = InputButton::Left;
    // -1 for the mouse, 0 and up for touches.
    int pointerId = -1;
    // The object that received the pointer-down.
    Ref<SceneObject> pointerPress;
    bool dragging = false;
    int clickCount = 0;
    // Set by a handler that consumed the event.
    bool used = false;

    // Filled by the input system's pointer routing:
    // the object hit when the pointer went down (pointerPress is the one that handles it);
    Ref<SceneObject> rawPointerPress;
    // the object receiving the drag (set from the press on, dragging once it moved far enough);
    Ref<SceneObject> pointerDrag;
    // the object the pointer is over now (hovered), and the topmost object hit by the last raycast
    // with the world (or canvas) point where it was hit;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerCurrentRaycast;
    Vector3 pointerCurrentWorldPosition;
    // the world (or canvas) point where the press hit its object;
    Vector3 pointerPressWorldPosition;
    // wheel or two-finger scroll of a scroll event (lines, +y away from the user);
    Vector2 scrollDelta;
    // a release over the pressed object is still a click (a drag to another handler ends that);
    bool eligibleForClick = false;
    // a drag begins only past the drag threshold; an InitializePotentialDrag handler may clear it
    // to drag at once (sliders, scroll bars);
    bool useDragThreshold = true;
    // real time of the last press, for counting repeated clicks.
    double clickTime = 0.0;

    void Use() { used = true; }
};

}  // namespace engine
