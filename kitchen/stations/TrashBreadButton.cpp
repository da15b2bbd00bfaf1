/*
 * Follows the hand through two events, showing itself for dropped bread and hiding when the hand
 * is emptied; the object starts out inactive, so the listeners added in Awake are what bring it
 * up.
 */
#include "kitchen/stations/TrashBreadButton.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/Bread.h"
#include "kitchen/hand/PictureField.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void TrashBreadButton::Fields(engine::FieldVisitor& v) {
    BasicSpriteButton::Fields(v);
    PictureField(v, "icon", icon);
}

void TrashBreadButton::Awake() {
    BasicSpriteButton::Awake();
    // An icon from the layout wins; otherwise the renderer's own sprite is kept for DisplayButton.
    if (!icon)
        if (auto* sr = iconSpriteRenderer.Get()) icon = sr->sprite;
    // Subscribed before it hides itself: it has to hear the hand while hidden.
    QEventManager::instance().AddListener<PickUpMoveableObject>(this, &TrashBreadButton::OnPickUp);
    QEventManager::instance().AddListener<EmptyHand>(this, &TrashBreadButton::OnEmptyHand);
    gameObject()->SetActive(false);
}

void TrashBreadButton::OnPickUp(const PickUpMoveableObject& e) {
    auto* bread = e.mo.As<Bread>().Get();
    if (bread && bread->IsDropped) DisplayButton(icon);
}

void TrashBreadButton::OnEmptyHand(const EmptyHand&) {
    if (gameObject()->activeSelf()) HideButton();
}

}  // namespace Game::Scripts::V2
