/*
 * Lets listeners be attached to an object's UI events by type. HandlesEvent reports which kinds
 * have an entry, and HandleEvent runs the callbacks of the matching entries; both translate the
 * kind through TypeOf, so a kind missing there is neither claimed nor run.
 */
#include "engine/ui/EventTrigger.h"

#include <optional>

namespace engine::ui {
namespace {

// Mapped case by case rather than cast, because EventTriggerType's numbers have gaps (no 6 or 11).
// A new kind needs a case here to reach its listeners.
std::optional<EventTriggerType> TypeOf(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
            return EventTriggerType::PointerEnter;
        case EventKind::PointerExit:
            return EventTriggerType::PointerExit;
        case EventKind::PointerDown:
            return EventTriggerType::PointerDown;
        case EventKind::PointerUp:
            return EventTriggerType::PointerUp;
        case EventKind::PointerClick:
            return EventTriggerType::PointerClick;
        case EventKind::Drag:
            return EventTriggerType::Drag;
        case EventKind::Scroll:
            return EventTriggerType::Scroll;
        case EventKind::UpdateSelected:
            return EventTriggerType::UpdateSelected;
        case EventKind::Select:
            return EventTriggerType::Select;
        case EventKind::Deselect:
            return EventTriggerType::Deselect;
        case EventKind::InitializePotentialDrag:
            return EventTriggerType::InitializePotentialDrag;
        case EventKind::BeginDrag:
            return EventTriggerType::BeginDrag;
        case EventKind::EndDrag:
            return EventTriggerType::EndDrag;
        case EventKind::Submit:
            return EventTriggerType::Submit;
        case EventKind::Cancel:
            return EventTriggerType::Cancel;
    }
    return std::nullopt;
}

}  // namespace

int EventTrigger::AddListener(EventTriggerType type, std::function<void()> listener) {
    Entry* entry = Find(type);
    if (!entry) {
        triggers.push_back({type, {}});
        // Taken after push_back, which may move the entries; a pointer got earlier from Find is
        // invalid from then on.
        entry = &triggers.back();
    }
    return entry->callback.AddListener(std::move(listener));
}

// Gives the first match. The public list may hold several entries of one type, and HandleEvent
// runs them all.
EventTrigger::Entry* EventTrigger::Find(EventTriggerType type) {
    for (auto& e : triggers)
        if (e.eventID == type) return &e;
    return nullptr;
}

// An entry counts even when it has no listeners yet.
bool EventTrigger::HandlesEvent(EventKind kind) const {
    auto type = TypeOf(kind);
    if (!type) return false;
    for (const auto& e : triggers)
        if (e.eventID == *type) return true;
    return false;
}

void EventTrigger::HandleEvent(EventKind kind, PointerEventData*, BaseEventData*) {
    auto type = TypeOf(kind);
    if (!type) return;
    // Entries added by a listener wait for the next event.
    std::vector<UIEvent<>> callbacks;
    // The callbacks are copied before the first one runs, as a listener that adds an entry could
    // reallocate triggers in the middle of the loop.
    for (const auto& e : triggers)
        if (e.eventID == *type) callbacks.push_back(e.callback);
    for (const auto& c : callbacks) c.Invoke();
}

}  // namespace engine::ui
