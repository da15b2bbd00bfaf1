/*
 * Drives the rinse button from hand events on the event bus. A pick-up is first tested for being
 * rinsable, then its concrete type selects a picture, and the button is displayed with it; an
 * emptied hand hides the button again. The button keeps no record of the food, so its picture
 * reflects the last rinsable pick-up that had an icon.
 */
#include "kitchen/sink/WashFoodButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/food/Avocado.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Broccoli.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/IRinsable.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/food/Melon.h"
#include "kitchen/food/Tomato.h"
#include "kitchen/hand/PictureField.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void WashFoodButton::Fields(engine::FieldVisitor& v) {
    BasicSpriteButton::Fields(v);
    PictureField(v, "washChickenSprite", washChickenSprite);
    PictureField(v, "washLettuceSprite", washLettuceSprite);
    PictureField(v, "washBreadSprite", washBreadSprite);
    PictureField(v, "washMelonSprite", washMelonSprite);
    PictureField(v, "washAvocadoSprite", washAvocadoSprite);
    PictureField(v, "washTomatoSprite", washTomatoSprite);
    PictureField(v, "washBrocoliSprite", washBrocoliSprite);
}

void WashFoodButton::Awake() {
    BasicSpriteButton::Awake();
    auto& bus = QEventManager::instance();
    // These subscriptions are what brings the button back, because Awake ends by deactivating its
    // own object.
    bus.AddListener<::EmptyHand>(this, &WashFoodButton::OnEmptyHand);
    bus.AddListener<::PickUpMoveableObject>(this, &WashFoodButton::OnPickUp);
    // Nothing to rinse until the hand takes a food.
    gameObject()->SetActive(false);
}

// The result points into this component's own fields, so it must not outlive the button. Null
// means that no type matched; a matching type whose picture was left unset still returns a
// non-null pointer.
const engine::Picture* WashFoodButton::IconFor(const MoveAbleObject& food) const {
    if (dynamic_cast<const Chicken*>(&food)) return &washChickenSprite;
    if (dynamic_cast<const Lettuce*>(&food)) return &washLettuceSprite;
    if (dynamic_cast<const Bread*>(&food)) return &washBreadSprite;
    if (dynamic_cast<const Melon*>(&food)) return &washMelonSprite;
    if (dynamic_cast<const Tomato*>(&food)) return &washTomatoSprite;
    if (dynamic_cast<const Avocado*>(&food)) return &washAvocadoSprite;
    if (dynamic_cast<const Broccoli*>(&food)) return &washBrocoliSprite;
    return nullptr;
}

// An emptied hand is also reported when the button is already hidden, for example after putting
// down a tool, and then there is nothing to hide.
void WashFoodButton::OnEmptyHand(const ::EmptyHand&) {
    if (gameObject()->activeSelf()) HideButton();
}

void WashFoodButton::OnPickUp(const ::PickUpMoveableObject& e) {
    MoveAbleObject* mo = e.mo.Get();
    // Picking up something that cannot be rinsed leaves the button as it is.
    if (!mo || !dynamic_cast<IRinsable*>(mo)) return;
    if (const engine::Picture* icon = IconFor(*mo))
        DisplayButton(*icon);
    else
        engine::Log::Warning("Food items has not been sat.");
}

}  // namespace Game::Scripts::V2
