/*
 * Collects finished foods into a meal and sends the plate off when it is served. ClickInteract
 * admits one food per name and compares the count with the recipe's; on a match it offers the
 * serve button and locks the contents. The name map mirrors the inventory and is rebuilt whenever
 * that reports a change, so food taken off frees its name again. GetServed starts the flight, and
 * OnLeavingKitchen ends it once the finish button is clicked.
 */
#include "kitchen/stations/Plate.h"

#include <cctype>

#include "engine/physics2d/Collider2D.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Layers.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Vegetable.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InventoryAttachment.h"
#include "kitchen/level/IngredientKind.h"
#include "kitchen/level/Recipe.h"
#include "kitchen/stations/ServeFoodButton.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {
namespace {

constexpr float kFlyOffDistance = 200.0f;
constexpr float kFlyOffSeconds = 2.0f;

// The layer belongs to each object separately, so setting it on the plate alone would leave the
// foods parented to it on their old layer.
void SetLayerRecursively(engine::Transform& t, int layer) {
    t.gameObject()->SetLayer(layer);
    for (engine::Transform* child : t.children()) SetLayerRecursively(*child, layer);
}

}  // namespace

void Plate::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    v.Field("serveFoodButton", serveFoodButton);
    v.Field("finishButton", finishButton);
    v.Field("meatTransform", meatTransform);
    v.Field("vegetableTransform", vegetableTransform);
    v.Field("breadTransform", breadTransform);
    v.Field("itemsInRecipe", itemsInRecipe);
    v.Field("Inventory", inventory);
    v.Field("InventoryLocation", inventoryLocation);
}

void Plate::Awake() {
    MoveAbleObject::Awake();
    InventoryStrategy* inv = InventoryAttachment::Attach(*this, *this, inventory);
    // Shared by both callbacks below; either may fire after the plate is gone, and then gets null
    // from the Ref.
    engine::Ref<Plate> self = this;
    inv->inventoryChanged.Add([self] {
        if (auto* p = self.Get()) p->RebuildServeables();
    });
    inv->Initialize();
    // Fills the map from what the inventory already holds, whether or not Initialize reported a
    // change.
    RebuildServeables();
    if (auto* button = finishButton.Get())
        button->onClick.AddListener([self] {
            if (auto* p = self.Get()) p->OnLeavingKitchen();
        });
    QEventManager::instance().AddListener<RecipeSet>(this, &Plate::OnRecipeSet);
}

void Plate::OnRecipeSet(const RecipeSet& e) {
    // A recipe of two ingredients (an empty third slot) is complete with two items on the plate;
    // with a fixed three its serve button would never come.
    if (!e.Recipe) return;
    // Counts the used slots: two kinds and one None give 2. If every slot is None, the previous
    // itemsInRecipe is kept, because a target of 0 could not be reached by adding food.
    int items = 0;
    for (IngredientKind kind : e.Recipe->Objects())
        if (kind != IngredientKind::None) ++items;
    if (items > 0) itemsInRecipe = items;
}

std::string Plate::ServeableKey(const std::string& objectName) {
    // "Name (12)" -> "Name"
    const std::size_t open = objectName.rfind(" (");
    // The shortest suffix is a space, two parentheses and one digit, hence the 4. "Bread (12)" has
    // 10 characters with the suffix at 5, so it passes; "Bread ()" has 8, fewer than the 9 needed,
    // and is returned whole.
    if (open == std::string::npos || objectName.size() < open + 4 || objectName.back() != ')')
        return objectName;
    // Checks the characters between the parentheses, so a name such as "Bread (old)" keeps its
    // suffix. The cast matters because isdigit is undefined for negative char values.
    for (std::size_t i = open + 2; i + 1 < objectName.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(objectName[i]))) return objectName;
    return objectName.substr(0, open);
}

// Objects that are not serveable are skipped and do not count towards the recipe. Two objects with
// the same key share one entry, which ends up holding the later one.
void Plate::RebuildServeables() {
    serveables.clear();
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* mo : inv->Objects())
            if (auto* s = dynamic_cast<IServeable*>(mo)) serveables[ServeableKey(mo->name())] = s;
}

void Plate::ClickInteract(InteractableObject* other) {
    auto* item = dynamic_cast<MoveAbleObject*>(other);
    auto* serveable = dynamic_cast<IServeable*>(other);
    // Unfinished food is turned away before anything changes, so it stays in the hand.
    if (!item || !serveable || !serveable->IsDone) return;
    const std::string key = ServeableKey(item->name());
    // One food per key: with "Bread (1)" on the plate, "Bread (2)" is refused. contains is asked
    // first because operator[] would insert an entry and distort the count below; an entry that is
    // empty does not block.
    if (serveables.contains(key) && serveables[key]) return;

    serveables[key] = serveable;
    engine::Transform* t = item->transform();
    // Reparenting comes first, as the rotation and scale set below are relative to the new parent.
    t->SetParent(transform(), true);
    const engine::Transform* place = nullptr;
    if (dynamic_cast<Chicken*>(item))
        place = meatTransform.Get();
    else if (dynamic_cast<Vegetable*>(item))
        place = vegetableTransform.Get();
    else if (dynamic_cast<Bread*>(item))
        place = breadTransform.Get();
    if (place) {
        t->SetPosition(place->position());
        t->SetLocalRotation(place->localRotation());
    } else {
        t->SetPosition(transform()->position());
    }
    const engine::Vector3 scale = t->localScale();
    // Widens x by a fixed amount rather than a factor, keeps y and flattens z to 0.
    t->SetLocalScale({scale.x + kServedWidening, scale.y, 0.0f});
    Hand::Instance()->EmptyHand();
    if (InventoryStrategy* inv = Inventory()) inv->AddToInventory(item);
    item->Placed(this);
    const auto* own = spriteRenderer.Get();
    item->SetSpriteRenderSortingOrder((own ? own->sortingOrder : 0) + 1, engine::MaskInteraction::None);

    // Tested after a placement and nowhere else, so a count that changes through RebuildServeables
    // or a new recipe does not bring up the button by itself. With itemsInRecipe at 2, the first
    // food gives 1 and the second triggers it.
    if (static_cast<int>(serveables.size()) == itemsInRecipe) {
        if (auto* button = serveFoodButton.Get()) button->DisplayButton();
        // The meal is complete: nothing comes off the plate any more.
        if (InventoryStrategy* inv = Inventory())
            for (MoveAbleObject* mo : inv->Objects())
                for (engine::Collider2D* c : mo->gameObject()->GetComponents<engine::Collider2D>())
                    c->SetEnabled(false);
    }
}

void Plate::PickedUpByHand() {
    MoveAbleObject::PickedUpByHand();
    // Contents are restacked from order 3 upwards in inventory order while the plate is carried.
    int i = 0;
    if (InventoryStrategy* inv = Inventory())
        for (MoveAbleObject* item : inv->Objects())
            item->SetSpriteRenderSortingOrder(3 + i++, engine::MaskInteraction::None);
}

void Plate::GetServed() {
    engine::Transform* t = transform();
    // The target is relative to the current local x, so a plate at 1.5 heads for 201.5. The cubic
    // ease-in starts slowly: after 1 of the 2 seconds it has covered an eighth of the way, 25
    // units.
    engine::Tweens::MoveLocalX(*t, t->localPosition().x + kFlyOffDistance, kFlyOffSeconds)
        .SetEase(engine::Ease::InCubic)
        .SetId(kFlyingOffId);
}

void Plate::OnLeavingKitchen() {
    // A negative index means the layer name is unknown; the objects then keep their layers.
    if (int layer = engine::Layers::NameToLayer(kDisplayLayer); layer >= 0)
        SetLayerRecursively(*transform(), layer);
    // GetServed keeps no handle to its tween, so the shared id is the way to stop it.
    engine::Tweens::Kill(kFlyingOffId);
}

}  // namespace Game::Scripts::V2
