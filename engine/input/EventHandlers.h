#pragma once
// The events a component declares it handles. Routing looks for declarations: a press on a
// button's label goes up the hierarchy to the nearest object with a component declaring
// IPointerDownHandler (the button), not to the label.
//
// Press, release, click and drag are the virtuals of Component; declaring the interface makes the
// override that a component writes anyway a declaration too (one function overrides both):
//
//     class Sink : public Station, public IPointerDownHandler, public IPointerUpHandler {
//         void OnPointerDown(PointerEventData& e) override;   // Component's and the interface's
//
// An object with no declaring component still gets press, release and click when it is itself the
// object under the pointer: every component of it is called (so a plain override of
// Component::OnPointerDown on a collider's object works). Drags, hover, scrolling and selection go
// only to declared handlers.
#include "engine/input/BaseEventData.h"
#include "engine/input/EventKind.h"
#include "engine/scene/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Told when a press lands on it that may become a drag (before any movement).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Wheel or two-finger scroll over it (`scrollDelta`).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Every frame while it is the selected object (an input field reads the keyboard here).
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

// Return, keypad Enter or Space while it is selected (unless its update-selected used the frame).
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};

// Escape while it is selected.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

// A component that decides at run time which events it takes (an event trigger with entries for
// some of them): it counts as declaring exactly the events HandlesEvent accepts, and gets them
// through HandleEvent (`pointer` for pointer events, `base` for selection and keyboard events).
class IDynamicEventHandler {
public:
    virtual ~IDynamicEventHandler() = default;
    virtual bool HandlesEvent(EventKind kind) const = 0;
    virtual void HandleEvent(EventKind kind, PointerEventData* pointer, BaseEventData* base) = 0;
};

}  // namespace engine
