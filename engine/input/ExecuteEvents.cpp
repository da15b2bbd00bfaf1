/*
 * Delivers one event to the components of one scene object and finds which object up a hierarchy
 * should get it. Execute takes a snapshot of receivers, then calls each through Guarded, which
 * logs exceptions and lets the next one run. A component can declare an event by implementing its
 * handler interface or by answering for it at run time through IDynamicEventHandler; where both
 * apply, the interface wins. The lookup methods use the same test of declaration, so an object
 * they find has a receiver when Execute is called on it straight away.
 */
#include "engine/input/ExecuteEvents.h"

#include <exception>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Press, release and click reach an undeclared object too (see the header).
bool FallsBack(EventKind kind) {
    return kind == EventKind::PointerDown || kind == EventKind::PointerUp || kind == EventKind::PointerClick;
}

// Tests for the handler interface that belongs to the kind. A new kind needs a case here, in
// ToString, and in CallPointer or CallBase, depending on the data it carries.
bool DeclaresStatically(Component& c, EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
            return dynamic_cast<IPointerEnterHandler*>(&c) != nullptr;
        case EventKind::PointerExit:
            return dynamic_cast<IPointerExitHandler*>(&c) != nullptr;
        case EventKind::PointerDown:
            return dynamic_cast<IPointerDownHandler*>(&c) != nullptr;
        case EventKind::PointerUp:
            return dynamic_cast<IPointerUpHandler*>(&c) != nullptr;
        case EventKind::PointerClick:
            return dynamic_cast<IPointerClickHandler*>(&c) != nullptr;
        case EventKind::InitializePotentialDrag:
            return dynamic_cast<IInitializePotentialDragHandler*>(&c) != nullptr;
        case EventKind::BeginDrag:
            return dynamic_cast<IBeginDragHandler*>(&c) != nullptr;
        case EventKind::Drag:
            return dynamic_cast<IDragHandler*>(&c) != nullptr;
        case EventKind::EndDrag:
            return dynamic_cast<IEndDragHandler*>(&c) != nullptr;
        case EventKind::Scroll:
            return dynamic_cast<IScrollHandler*>(&c) != nullptr;
        case EventKind::Select:
            return dynamic_cast<ISelectHandler*>(&c) != nullptr;
        case EventKind::Deselect:
            return dynamic_cast<IDeselectHandler*>(&c) != nullptr;
        case EventKind::UpdateSelected:
            return dynamic_cast<IUpdateSelectedHandler*>(&c) != nullptr;
        case EventKind::Submit:
            return dynamic_cast<ISubmitHandler*>(&c) != nullptr;
        case EventKind::Cancel:
            return dynamic_cast<ICancelHandler*>(&c) != nullptr;
    }
    return false;
}

// Asks the component itself whether it takes this kind, so the answer can differ between two
// objects of one class or change over time.
IDynamicEventHandler* Dynamic(Component& c, EventKind kind) {
    auto* d = dynamic_cast<IDynamicEventHandler*>(&c);
    return d && d->HandlesEvent(kind) ? d : nullptr;
}

bool Declares(Component& c, EventKind kind) {
    return DeclaresStatically(c, kind) || Dynamic(c, kind);
}

// The Component virtuals, for declared and undeclared components alike.
void CallPointer(Component& c, PointerEventData& e, EventKind kind) {
    // The run-time handler gets the event just when no interface covers this kind, so a component
    // with both is called once.
    if (!DeclaresStatically(c, kind)) {
        if (auto* d = Dynamic(c, kind)) {
            d->HandleEvent(kind, &e, nullptr);
            return;
        }
    }
    // Press, release and click may arrive at components that declare nothing, so they go through
    // virtuals that Component itself has.
    switch (kind) {
        case EventKind::PointerDown:
            c.OnPointerDown(e);
            break;
        case EventKind::PointerUp:
            c.OnPointerUp(e);
            break;
        case EventKind::PointerClick:
            c.OnPointerClick(e);
            break;
        case EventKind::BeginDrag:
            c.OnBeginDrag(e);
            break;
        case EventKind::Drag:
            c.OnDrag(e);
            break;
        case EventKind::EndDrag:
            c.OnEndDrag(e);
            break;
        case EventKind::PointerEnter:
            // A reference cast throws std::bad_cast when the interface is missing. Receivers
            // admits just declaring components for this kind and run-time handlers have returned
            // above. Adding such a kind to FallsBack would break that.
            dynamic_cast<IPointerEnterHandler&>(c).OnPointerEnter(e);
            break;
        case EventKind::PointerExit:
            dynamic_cast<IPointerExitHandler&>(c).OnPointerExit(e);
            break;
        case EventKind::InitializePotentialDrag:
            dynamic_cast<IInitializePotentialDragHandler&>(c).OnInitializePotentialDrag(e);
            break;
        case EventKind::Scroll:
            dynamic_cast<IScrollHandler&>(c).OnScroll(e);
            break;
        // Selection and keyboard kinds belong to CallBase and call nothing here.
        default:
            break;
    }
}

void CallBase(Component& c, BaseEventData& e, EventKind kind) {
    if (!DeclaresStatically(c, kind)) {
        if (auto* d = Dynamic(c, kind)) d->HandleEvent(kind, nullptr, &e);
        // Returns with or without a run-time handler, so the casts below are reached by components
        // that have the interface.
        return;
    }
    switch (kind) {
        case EventKind::Select:
            dynamic_cast<ISelectHandler&>(c).OnSelect(e);
            break;
        case EventKind::Deselect:
            dynamic_cast<IDeselectHandler&>(c).OnDeselect(e);
            break;
        case EventKind::UpdateSelected:
            dynamic_cast<IUpdateSelectedHandler&>(c).OnUpdateSelected(e);
            break;
        case EventKind::Submit:
            dynamic_cast<ISubmitHandler&>(c).OnSubmit(e);
            break;
        case EventKind::Cancel:
            dynamic_cast<ICancelHandler&>(c).OnCancel(e);
            break;
        default:
            break;
    }
}

// The components to call, taken before any runs (a handler may add or destroy components).
std::vector<Component*> Receivers(SceneObject& target, EventKind kind, bool& declared) {
    // For example, a PointerDown on an object with components A, B and C, where B declares it,
    // answers B alone. If none declares it, A, B and C are all answered and declared stays false.
    // A Drag that none declares answers an empty list.
    std::vector<Component*> out;
    declared = false;
    // An inactive object, or one already due for destruction, gets nothing, not even the fallback
    // for presses.
    if (!target.activeInHierarchy() || target.IsMarkedForDestroy()) return out;
    for (const auto& c : target.components())
        if (c->isActiveAndEnabled() && !c->IsMarkedForDestroy() && Declares(*c, kind)) out.push_back(c.get());
    declared = !out.empty();
    if (!declared && FallsBack(kind))
        for (const auto& c : target.components())
            if (c->isActiveAndEnabled() && !c->IsMarkedForDestroy()) out.push_back(c.get());
    return out;
}

// Keeps a handler's exception from reaching the routing code, whose later steps must still run,
// such as clearing the flag that marks a selection change. A failing handler is logged in the
// form: The Drag handler of "Knob" (Slider) failed: bad index.
template <class Call>
void Guarded(Component& c, EventKind kind, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("The ") + ToString(kind) + " handler of \"" + c.name() + "\" (" +
                   c.type().name + ") failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("The ") + ToString(kind) + " handler of \"" + c.name() + "\" (" +
                   c.type().name + ") failed");
    }
}

}  // namespace

const char* ToString(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
            return "PointerEnter";
        case EventKind::PointerExit:
            return "PointerExit";
        case EventKind::PointerDown:
            return "PointerDown";
        case EventKind::PointerUp:
            return "PointerUp";
        case EventKind::PointerClick:
            return "PointerClick";
        case EventKind::InitializePotentialDrag:
            return "InitializePotentialDrag";
        case EventKind::BeginDrag:
            return "BeginDrag";
        case EventKind::Drag:
            return "Drag";
        case EventKind::EndDrag:
            return "EndDrag";
        case EventKind::Scroll:
            return "Scroll";
        case EventKind::Select:
            return "Select";
        case EventKind::Deselect:
            return "Deselect";
        case EventKind::UpdateSelected:
            return "UpdateSelected";
        case EventKind::Submit:
            return "Submit";
        case EventKind::Cancel:
            return "Cancel";
    }
    // Reached by a value that matches no enumerator.
    return "?";
}

// The result tells whether the event was declared, not whether a handler ran or succeeded: a
// PointerDown that went to undeclared components through the fallback answers false.
bool ExecuteEvents::Execute(SceneObject* target, PointerEventData& eventData, EventKind kind) {
    if (!target) return false;
    bool declared = false;
    for (Component* c : Receivers(*target, kind, declared)) {
        // Checked again before each call, because an earlier handler in this loop may have
        // destroyed or disabled the component.
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        Guarded(*c, kind, [&] { CallPointer(*c, eventData, kind); });
    }
    return declared;
}

// The counterpart for selection and keyboard events, which carry no pointer data.
bool ExecuteEvents::Execute(SceneObject* target, BaseEventData& eventData, EventKind kind) {
    if (!target) return false;
    bool declared = false;
    for (Component* c : Receivers(*target, kind, declared)) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        Guarded(*c, kind, [&] { CallBase(*c, eventData, kind); });
    }
    return declared;
}

// The event goes to one object and does not travel further up after it was handled. The object is
// answered even if its handler threw.
SceneObject* ExecuteEvents::ExecuteHierarchy(SceneObject* root, PointerEventData& eventData, EventKind kind) {
    SceneObject* handler = GetEventHandlerOrSelf(root, kind);
    if (handler) Execute(handler, eventData, kind);
    return handler;
}

// These conditions mirror those in Receivers and have to change together with them; otherwise
// GetEventHandler could pick an object on which Execute calls nothing.
bool ExecuteEvents::CanHandle(const SceneObject* target, EventKind kind) {
    if (!target || !target->activeInHierarchy() || target->IsMarkedForDestroy()) return false;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && !c->IsMarkedForDestroy() && Declares(*c, kind)) return true;
    return false;
}

// The search starts at root itself. With a label inside a button inside a panel, where just the
// button declares PointerClick, a search from the label answers the button. A null root answers
// null.
SceneObject* ExecuteEvents::GetEventHandler(SceneObject* root, EventKind kind) {
    for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent())
        if (CanHandle(t->gameObject(), kind)) return t->gameObject();
    return nullptr;
}

SceneObject* ExecuteEvents::GetEventHandlerOrSelf(SceneObject* root, EventKind kind) {
    if (SceneObject* handler = GetEventHandler(root, kind)) return handler;
    // For kinds without a fallback, such as Drag, an undeclared event ends here with null.
    return FallsBack(kind) ? root : nullptr;
}

}  // namespace engine
