#pragma once
// The plate collects the finished meal: one item of each kind that is ready to serve. With three
// items the meal is complete: the serve button is shown and the food can no longer be taken off.
// Served, it flies off to the right; leaving the kitchen, it moves to the "Food" layer that the
// results scene shows.
#include <map>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "kitchen/food/IServeable.h"
#include "kitchen/hand/IHasInventory.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/hand/MoveAbleObject.h"

struct RecipeSet;

namespace Game::Scripts::V2 {

class ServeFoodButton;

class Plate : public MoveAbleObject, public IHasInventory {
public:
    static constexpr const char* kFlyingOffId = "flyingOff";
    static constexpr const char* kDisplayLayer = "Food";
    // A served item is drawn a little wider on the plate.
    static constexpr float kServedWidening = 0.0647229f;

    engine::Ref<ServeFoodButton> serveFoodButton;
    // The leave-kitchen button: its click calls OnLeavingKitchen.
    engine::Ref<engine::ui::Button> finishButton;
    // Places on the plate.
    engine::Ref<engine::Transform> meatTransform;
    engine::Ref<engine::Transform> vegetableTransform;
    engine::Ref<engine::Transform> breadTransform;
    // Items that make the meal complete: the recipe's ingredients, counted when it is set.
    int itemsInRecipe = 3;
    // What lies on the plate, by kind (the object name without a copy's " (n)" suffix).
    std::map<std::string, engine::Ref<IServeable>> serveables;
    // A restacking inventory is attached when none is set.
    engine::Ref<InventoryStrategy> inventory;
    int inventoryLocation = 23;  // PLATE

    InventoryStrategy* Inventory() override { return inventory.Get(); }
    int InventoryLocation() const override { return inventoryLocation; }

    void ClickInteract(InteractableObject* other) override;
    void PickedUpByHand() override;

    // Slides the plate off to the right.
    void GetServed();
    void OnRecipeSet(const RecipeSet& e);
    void OnLeavingKitchen();

    // The key an item is recorded under: its object name without a copy suffix, so the two
    // slices of bread ("Bread", "Bread (1)") count as one kind.
    static std::string ServeableKey(const std::string& objectName);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void RebuildServeables();
};

}  // namespace Game::Scripts::V2
