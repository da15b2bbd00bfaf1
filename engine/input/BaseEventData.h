#pragma once
// What selection and keyboard-driven handlers are told (select, deselect, update-selected, submit,
// cancel). Pointer handlers get a PointerEventData instead.
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

struct BaseEventData {
    // The selected object when the event was sent.
    Ref<SceneObject> selectedObject;
    // Set by a handler that consumed the event (a used update-selected stops submit and cancel).
    bool used = false;

    void Use() { used = true; }
};

}  // namespace engine
