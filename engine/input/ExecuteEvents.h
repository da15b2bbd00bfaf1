#pragma once
// Sending one event to an object, the way the pointer routing does; game code uses it to forward
// an event to another object (a press on the object on top handed to the one under it):
//
//     ExecuteEvents::Execute(below, eventData, EventKind::PointerDown);
//
// Execute calls the handler on every active, enabled component of `target` that declares it (see
// EventHandlers.h); for press, release and click an object without a declaring component gets the
// call on all its components. A handler that throws is logged with the object's name; the other
// handlers still run.
#include "engine/input/BaseEventData.h"
#include "engine/input/EventKind.h"
#include "engine/scene/PointerEventData.h"

namespace engine {

class SceneObject;

class ExecuteEvents {
public:
    // True when some component of `target` declares the event (false for a null target).
    static bool Execute(SceneObject* target, PointerEventData& eventData, EventKind kind);
    static bool Execute(SceneObject* target, BaseEventData& eventData, EventKind kind);

    // Sends the event to GetEventHandlerOrSelf(root, kind); answers the object that got it, or null.
    static SceneObject* ExecuteHierarchy(SceneObject* root, PointerEventData& eventData, EventKind kind);

    // The first object from `root` up its parents with a component that declares the event;
    // null when none does.
    static SceneObject* GetEventHandler(SceneObject* root, EventKind kind);
    // GetEventHandler, else `root` itself for press, release and click (see above).
    static SceneObject* GetEventHandlerOrSelf(SceneObject* root, EventKind kind);
    // Some active, enabled component of `target` declares the event.
    static bool CanHandle(const SceneObject* target, EventKind kind);
};

}  // namespace engine
