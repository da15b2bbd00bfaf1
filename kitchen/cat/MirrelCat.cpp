/*
 * Runs the cat's visit from trigger to removal. A RecipeSet event arms the pick-up and put-down
 * listeners the recipe asks for; a match calls SpawnCat, which seats the cat on a free section,
 * leaves hairs there and starts the screen-edge icon. The player's handling then goes through
 * PickedUpByHand and Placed until RemoveCat ends the visit. catActive tells that the cat is in the
 * kitchen, while catHasSpawned blocks further appearances through the event handlers.
 */
#include "kitchen/cat/MirrelCat.h"

#include <algorithm>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/async/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/cat/CatDiscardButton.h"
#include "kitchen/cat/DisturbanceIcon.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/level/Recipe.h"
#include "kitchen/tracker/KitchenObjectTypes.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

MirrelCat::MirrelCat() {
    // Contaminated from the start, by nothing, for good.
    ContaminateBy(nullptr);
}

void MirrelCat::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    v.Field("catDiscardButton", catDiscardButton);
    v.Field("animator", animator);
    // The pictures pass through the visitor as path strings. They are loaded again only if the
    // visitor changed the paths, so a visitor that just reads leaves the loaded list alone.
    std::vector<std::string> hairPaths;
    for (const auto& picture : catHairs) hairPaths.push_back(picture.path());
    const std::vector<std::string> before = hairPaths;
    v.Field("catHairs", hairPaths);
    if (hairPaths != before) {
        catHairs.clear();
        for (const auto& path : hairPaths) catHairs.push_back(engine::Picture::Load(path));
    }
    v.Field("disturbanceIcon", disturbanceIcon);
    v.Field("availablePositions", availablePositions);
    v.Field("changeSprite", changeSprite);
    v.Field("maximumCatWaitTime", maximumCatWaitTime);
    v.Field("minimumCatWaitTime", minimumCatWaitTime);
}

void MirrelCat::Awake() {
    MoveAbleObject::Awake();
    ContaminateBy(nullptr);
    if (animator.IsEmpty()) animator = GetComponent<engine::Animator>();
    if (availablePositions.empty())
        for (CounterTop* section : engine::FindObjectsByType<CounterTop>())
            availablePositions.push_back(section);
    // Out of the kitchen until it jumps in: not to be tapped where it waits.
    if (!catActive) SetCollidersEnabled(false);
    QEventManager::instance().AddListener<RecipeSet>(this, &MirrelCat::OnRecipeSet);
}

void MirrelCat::OnDestroy() {
    auto& bus = QEventManager::instance();
    bus.RemoveListener<RecipeSet>(this, &MirrelCat::OnRecipeSet);
    bus.RemoveListener<::PickUpMoveableObject>(this, &MirrelCat::OnPickUpMoveableObject);
    bus.RemoveListener<PutDownObjectFromHand>(this, &MirrelCat::OnPutDownObjectFromHand);
}

// Both listeners and all codes are cleared first, so a second recipe neither registers a handler
// twice nor keeps the former trigger. If one recipe has pickedUpObject 7 and the next has 0, the
// code ends at 0 and no pick-up listener remains. A null recipe, or one without catAppear, leaves
// nothing armed.
void MirrelCat::OnRecipeSet(const RecipeSet& e) {
    auto& bus = QEventManager::instance();
    bus.RemoveListener<::PickUpMoveableObject>(this, &MirrelCat::OnPickUpMoveableObject);
    bus.RemoveListener<PutDownObjectFromHand>(this, &MirrelCat::OnPutDownObjectFromHand);
    catAppearWhenPickedUpObject = catAppearWhenDownObject = catAppearWhenDownOnObject = 0;
    const Recipe* recipe = e.Recipe;
    if (!recipe || !recipe->catAppear) return;
    if (recipe->pickedUpObject != 0) {
        catAppearWhenPickedUpObject = recipe->pickedUpObject;
        bus.AddListener<::PickUpMoveableObject>(this, &MirrelCat::OnPickUpMoveableObject);
    }
    // Both codes are needed: a recipe naming only the object or only the place arms no put-down
    // trigger.
    if (recipe->putDownObject != 0 && recipe->putDownOnObject != 0) {
        catAppearWhenDownObject = recipe->putDownObject;
        catAppearWhenDownOnObject = recipe->putDownOnObject;
        bus.AddListener<PutDownObjectFromHand>(this, &MirrelCat::OnPutDownObjectFromHand);
    }
}

void MirrelCat::OnPickUpMoveableObject(const ::PickUpMoveableObject& e) {
    if (!CanAppear() || catAppearWhenPickedUpObject == 0) return;
    MoveAbleObject* picked = e.mo.Get();
    // The cat is a MoveAbleObject too, so its own pick-up must not count as the trigger.
    if (!picked || picked == this) return;
    if (static_cast<int>(KitchenObjectTypes::TypeOf(picked)) == catAppearWhenPickedUpObject) SpawnCat(true);
}

void MirrelCat::OnPutDownObjectFromHand(const PutDownObjectFromHand& e) {
    if (!CanAppear() || catAppearWhenDownObject == 0) return;
    MoveAbleObject* object = e.putDownObject.Get();
    // The type lookup works on a component, so the holder is cast to one; a holder that is no
    // component cannot match.
    auto* holder = dynamic_cast<engine::Component*>(e.newPosition.Get());
    if (!object || object == this || !holder) return;
    if (static_cast<int>(KitchenObjectTypes::TypeOf(object)) == catAppearWhenDownObject &&
        static_cast<int>(KitchenObjectTypes::TypeOf(holder)) == catAppearWhenDownOnObject)
        SpawnCat(true);
}

// Builds the list anew on each call, since dirt and contents change during play. A section without
// an inventory counts as empty. The index must stay below the list size: three free sections allow
// 0, 1 or 2, and an empty list returns before the draw.
CounterTop* MirrelCat::ChooseFreeSection() const {
    std::vector<CounterTop*> free;
    for (const auto& ref : availablePositions) {
        CounterTop* section = ref.Get();
        if (!section || section->Contaminated) continue;
        InventoryStrategy* inventory = section->Inventory();
        if (inventory && !inventory->Objects().empty()) continue;
        free.push_back(section);
    }
    if (free.empty()) return nullptr;
    return free[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(free.size())))];
}

void MirrelCat::SpawnCat(bool spawn) {
    // Set before the search, so even an attempt that finds no free section makes CanAppear false
    // from then on.
    catHasSpawned = true;
    CounterTop* section = ChooseFreeSection();
    if (!section) return;
    // The game puts the cat there: no put-down of the player's is to be reported for it.
    if (spawn) hasBeenPickedUp = false;
    SetCollidersEnabled(true);
    section->PositionAndAddToinventory(this);
    section->AddDirt(catHairs, this);
    if (spawn) {
        ContaminatedTimeStamp = engine::Time::unscaledTime();
        DistractionAppear e;
        e.AppearOn = section;
        e.Distraction = this;
        QEventManager::instance().Raise(e);
    }
    // The icon and catActive do not depend on spawn: with false the cat still sits down and leaves
    // hairs, but keeps its old hasBeenPickedUp and time stamp.
    if (auto* icon = disturbanceIcon.Get()) icon->InitWithDisturbance(transform());
    catActive = true;
}

// The limits are ordered first, so a minimum of 20 and a maximum of 5 still give a wait between 5
// and 20 seconds. SpawnCat is called without asking CanAppear, which lets the cat return after
// catHasSpawned is set.
void MirrelCat::RequestNewCat(bool spawn) {
    const float low = std::min(minimumCatWaitTime, maximumCatWaitTime);
    const float wait = engine::Random::Global().Range(low, std::max(minimumCatWaitTime, maximumCatWaitTime));
    StartRoutine([this, wait, spawn]() -> engine::Task<void> {
        co_await engine::Delay(static_cast<double>(wait));
        SpawnCat(spawn);
    });
}

// Takes the cat out of the hand, if the hand holds it, and out of the inventory it belongs to. The
// object is only detached and made untappable, not destroyed, so SpawnCat can use it again.
void MirrelCat::RemoveCat() {
    // A second tap on the discard button while it shrinks must not put the cat out twice.
    if (!catActive) return;
    FireTrigger(kFall);
    if (Hand* hand = Hand::Instance(); hand && hand->ItemInHand.Get() == this) hand->EmptyHand();
    if (IHasInventory* holder = inventoryParent.Get())
        if (InventoryStrategy* inventory = holder->Inventory()) inventory->RemoveFromInventory(this);
    transform()->SetParent(nullptr, true);
    SetCollidersEnabled(false);
    DistractionDisappear e;
    e.Distraction = this;
    QEventManager::instance().Raise(e);
    // Cleared after the event, so listeners to DistractionDisappear still see the cat as active.
    catActive = false;
    if (auto* icon = disturbanceIcon.Get()) icon->HideIndicator();
}

void MirrelCat::PickedUpByHand() {
    MoveAbleObject::PickedUpByHand();
    hasBeenPickedUp = true;
    FireTrigger(kPickedUp);
    if (auto* button = catDiscardButton.Get()) button->ActivateCatButton();
}

// Only the base class's part waits for the first pick-up; hiding the discard button and returning
// to idle also happen when the game places the cat.
void MirrelCat::Placed(IHasInventory* placeOnObject) {
    if (hasBeenPickedUp) MoveAbleObject::Placed(placeOnObject);
    if (auto* button = catDiscardButton.Get()) button->HideButton();
    FireTrigger(kIdle);
}

void MirrelCat::FireTrigger(const char* trigger) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    // A disabled animator would not act on the trigger, so it is switched on first.
    a->SetEnabled(true);
    a->SetTrigger(trigger);
}

void MirrelCat::SetCollidersEnabled(bool enabled) {
    for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>()) c->SetEnabled(enabled);
}

}  // namespace Game::Scripts::V2
