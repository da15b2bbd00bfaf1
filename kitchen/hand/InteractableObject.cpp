/*
 * Turns pointer presses into taps and holds. HandleEvent routes the down and up events; a primary
 * press starts a timer that Update advances frame by frame, and the time reached at the release
 * selects OnPointerClick or StopHoldingObject. While the hand holds an item, the press and the
 * release of a hold are also forwarded to the next object under the pointer, which runs its own
 * timer. Subclasses supply the reactions by overriding the virtual methods left empty here.
 */
#include "kitchen/hand/InteractableObject.h"

#include "engine/async/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {
namespace {

bool IsPrimary(const engine::PointerEventData& e) {
    return e.button == engine::PointerEventData::InputButton::Left;
}

InteractableObject* InteractableOn(engine::SceneObject* object) {
    return object ? object->GetComponent<InteractableObject>() : nullptr;
}

}  // namespace

void InteractableObject::Fields(engine::FieldVisitor& v) {
    v.Field("position", position);
    v.Field("spriteRenderer", spriteRenderer);
}

void InteractableObject::Awake() {
    if (spriteRenderer.IsEmpty()) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

bool InteractableObject::HandlesEvent(engine::EventKind kind) const {
    return kind == engine::EventKind::PointerDown || kind == engine::EventKind::PointerUp ||
           kind == engine::EventKind::PointerClick;
}

void InteractableObject::HandleEvent(engine::EventKind kind, engine::PointerEventData* pointer,
                                     engine::BaseEventData*) {
    if (!pointer) return;
    switch (kind) {
        case engine::EventKind::PointerDown:
            OnPointerDown(*pointer);
            break;
        case engine::EventKind::PointerUp:
            OnPointerUp(*pointer);
            break;
        // Taken so that it reaches nothing else on this object; the tap was decided at the release.
        case engine::EventKind::PointerClick:
            break;
        default:
            break;
    }
}

void InteractableObject::OnPointerDown(engine::PointerEventData& eventData) {
    if (!IsPrimary(eventData)) return;
    timeHeldDown = 0.0f;
    pointerClickedDown = true;
    Hand* hand = Hand::Instance();
    if (!hand || !hand->ItemInHand) return;
    auto hits = engine::EventSystem::RaycastAll(eventData.position);
    // The pressed object is taken to be hits[0] and the one beneath it hits[1], so fewer than two
    // hits leave nothing to forward to. The object beneath repeats this raycast, finds itself at
    // hits[1], and the comparison with gameObject() ends the chain there.
    if (hits.size() < 2) return;
    newTarget = hits[1].gameObject;
    engine::SceneObject* below = newTarget.Get();
    if (below && below != gameObject() && InteractableOn(below))
        engine::ExecuteEvents::Execute(below, eventData, engine::EventKind::PointerDown);
}

void InteractableObject::Update() {
    if (!pointerClickedDown) return;
    timeHeldDown += engine::Time::deltaTime();
    // At 60 frames a second, twelve frames add up to about 0.2 s, still a tap; the thirteenth
    // reaches about 0.217 s and makes the first HoldInteract call.
    if (WithinTapTime()) return;
    Hand* hand = Hand::Instance();
    HoldInteract(hand ? hand->ItemInHand.Get() : nullptr);
}

void InteractableObject::OnPointerUp(engine::PointerEventData& eventData) {
    if (!IsPrimary(eventData)) return;
    engine::SceneObject* target = newTarget.Get();
    if (WithinTapTime()) {
        OnPointerClick(eventData);
        // A tap belongs to the upper object alone. Clearing the lower one's press without sending
        // it an event keeps its Update from counting on into a hold that no release would end.
        if (InteractableObject* below = InteractableOn(target); below && below != this) {
            below->timeHeldDown = 0.0f;
            below->pointerClickedDown = false;
        }
    } else {
        StopHoldingObject();
        if (target && target != gameObject() && InteractableOn(target))
            engine::ExecuteEvents::Execute(target, eventData, engine::EventKind::PointerUp);
    }
    pointerClickedDown = false;
    newTarget = nullptr;
}

void InteractableObject::SetSpriteRenderSortingOrder(int number, engine::MaskInteraction smi) {
    if (auto* sr = spriteRenderer.Get()) {
        sr->sortingOrder = number;
        sr->maskInteraction = smi;
    }
}

void InteractableObject::HandleContamination(InteractableObject* other) {
    auto* self = dynamic_cast<IContaminable*>(this);
    auto* source = dynamic_cast<IContaminable*>(other);
    // A carrier that is already contaminated keeps its first source and time stamp. A null
    // `other`, or an object on either side that is no IContaminable, fails its cast and changes
    // nothing.
    if (!self || !source || self->Contaminated || !source->Contaminated) return;
    self->ContaminateBy(source);
}

void InteractableObject::HoldInteract(InteractableObject*) {}

void InteractableObject::OnPointerClick(engine::PointerEventData&) {}

void InteractableObject::StopHoldingObject() {}

}  // namespace Game::Scripts::V2
