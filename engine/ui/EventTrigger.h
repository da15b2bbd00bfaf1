#pragma once
// EventTrigger: runs listeners when its object gets an event, for the events it has entries for
// (and only those: an object with a click trigger does not start taking drags from a scroll view
// behind it).
//
//     trigger->AddListener(EventTriggerType::PointerClick, [] { PlayClickSound(); });
#include <functional>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};
ENGINE_ENUM_NAMES(EventTriggerType, {EventTriggerType::PointerEnter, "PointerEnter"},
                  {EventTriggerType::PointerExit, "PointerExit"},
                  {EventTriggerType::PointerDown, "PointerDown"}, {EventTriggerType::PointerUp, "PointerUp"},
                  {EventTriggerType::PointerClick, "PointerClick"}, {EventTriggerType::Drag, "Drag"},
                  {EventTriggerType::Scroll, "Scroll"}, {EventTriggerType::UpdateSelected, "UpdateSelected"},
                  {EventTriggerType::Select, "Select"}, {EventTriggerType::Deselect, "Deselect"},
                  {EventTriggerType::InitializePotentialDrag, "InitializePotentialDrag"},
                  {EventTriggerType::BeginDrag, "BeginDrag"}, {EventTriggerType::EndDrag, "EndDrag"},
                  {EventTriggerType::Submit, "Submit"}, {EventTriggerType::Cancel, "Cancel"})

class EventTrigger : public Component, public IDynamicEventHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<> callback;
    };
    std::vector<Entry> triggers;

    EventTrigger() = default;

    // Adds a listener to the entry for `type` (made if there is none); answers its id there.
    int AddListener(EventTriggerType type, std::function<void()> listener);
    Entry* Find(EventTriggerType type);

    bool HandlesEvent(EventKind kind) const override;
    void HandleEvent(EventKind kind, PointerEventData* pointer, BaseEventData* base) override;
};

}  // namespace engine::ui
