#pragma once
// The events the pointer routing and the selection send.
namespace engine {

enum class EventKind {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
    Select,
    Deselect,
    UpdateSelected,
    Submit,
    Cancel,
};

const char* ToString(EventKind kind);

}  // namespace engine
