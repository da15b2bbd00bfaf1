#pragma once
// EventSystem: routes pointer events to what is under the pointer and keeps the selected object.
//
// Every pointer (the mouse's buttons, each finger) has its own PointerEventData for the life of a
// press. What is under the pointer comes from the raycasters: the UI's canvases first (a canvas
// element covers the world behind it), then the world's colliders through the main camera; the
// topmost result is the object under the pointer (see RaycastResult::InFrontOf).
//
//   press     the object under the pointer gets PointerDown (through ExecuteEvents: the nearest
//             declaring object up its hierarchy); that object is `pointerPress`. The nearest drag
//             handler is `pointerDrag` and is told InitializePotentialDrag. The selection is
//             cleared if the press is not on the selected object (or one of its children).
//   move      once the pointer is `pixelDragThreshold` pixels from where it went down, the drag
//             handler gets BeginDrag, then Drag on every move; a drag handler other than the
//             pressed object takes the press over (the pressed object gets PointerUp, no click).
//   release   pointerPress gets PointerUp; then PointerClick if the pointer is still over it;
//             then EndDrag to a dragging handler.
//   hover     PointerEnter / PointerExit as the object under the pointer changes (mouse: on every
//             move and once a frame; touch: while the finger is down).
//   scroll    the nearest scroll handler under the mouse gets Scroll.
//   keyboard  the selected object gets UpdateSelected every frame, then Submit (Return, keypad
//             Enter, Space) or Cancel (Escape) unless the update used the event.
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/input/Physics2DRaycaster.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/input/RaycastResult.h"
#include "engine/scene/PointerEventData.h"

namespace engine {

class SceneObject;

class EventSystem {
public:
    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);
    // Presses closer together than this (seconds, real time) on one object count up clickCount.
    static constexpr double kMultiClickInterval = 0.3;

    static SceneObject* currentSelectedGameObject();
    // Deselects the old object, selects the new one (null: nothing selected). A call from inside a
    // select or deselect handler is ignored (logged).
    static void SetSelectedGameObject(SceneObject* selected);
    static bool alreadySelecting();

    // Everything under a screen point, front first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    // The topmost object under the pointer (-1: the mouse; else a finger) at its last position.
    static SceneObject* ObjectUnderPointer(int pointerId = -1);
    // The topmost object under the pointer is part of a canvas.
    static bool IsPointerOverUI(int pointerId = -1);
    // The data of a pointer's button while it is pressed, else null.
    static const PointerEventData* PressedPointerData(int pointerId = -1, int button = 0);

    // Raycasters besides the built-in world one; non-owning, remove before it dies.
    static void AddRaycaster(PointerRaycaster* raycaster);
    static void RemoveRaycaster(PointerRaycaster* raycaster);
    // The built-in raycaster of the world's colliders.
    static Physics2DRaycaster& worldRaycaster();

    // Called by Input for each pointer event, in order, and once at the end of its step.
    static void HandlePointerEvent(const InputEvent& event);
    static void FinishFrame();

    // Drops every pointer and the selection (tests). Added raycasters stay: their owners remove them.
    static void Reset();
};

}  // namespace engine
