#pragma once
// A slice of bread (recipes bring two, each knowing the other). It starts clean. In a recipe whose
// bread drops, the first slice the player puts down on a counter or a board falls to the floor
// instead, which contaminates it for good (rinsing only marks it rinsed); the other slice never
// falls. At the end of the fall it lies free in the kitchen and the dropped-bread button is offered.
#include "engine/animation/Animator.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Picture.h"
#include "engine/scene/Ref.h"
#include "kitchen/food/ICutable.h"
#include "kitchen/food/IRinsable.h"
#include "kitchen/food/IServeable.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/MoveAbleObject.h"

struct RecipeSet;

namespace Game::Scripts::V2 {

class CutOverTime;
class DroppedBreadButton;
class Floor;

class Bread : public MoveAbleObject,
              public IContaminable,
              public ICutable,
              public IRinsable,
              public IServeable {
public:
    engine::Picture cutBreadSprite;
    engine::Picture droppedBreadSprite;
    engine::Picture droppedCutBreadSprite;
    engine::Ref<CutOverTime> cutOverTime;
    // The other slice of the pair.
    engine::Ref<Bread> otherBread;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<DroppedBreadButton> droppedBreadButton;
    // Plays the fall ("dropBread"); its clip calls OnEndOfDropAnimation and DisableAnimator.
    engine::Ref<engine::Animator> animator;
    bool IsDropped = false;
    float CuttingTime = 0.0f;
    engine::Ref<Floor> floor;
    bool canStartCut = true;
    // Replaced by the recipe's dropBread.
    bool shouldDrop = true;

    // Called when a slice with shouldDrop is put down: true when it is placed normally (this or the
    // other slice has already fallen); otherwise this slice falls and the placement must not happen.
    bool CheckIfBreadDropped();
    void DropBread();
    void OnEndOfDropAnimation();
    void DisableAnimator();

    void Cut() override;
    void HoldInteract(InteractableObject* other) override;
    void StopHoldingObject() override;
    // Marks it rinsed; a slice from the floor stays contaminated.
    void Rinse() override;

    void OnRecipeSet(const RecipeSet& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    // Where a fallen slice lies (world units): on the floor strip at the bottom of the view, left
    // of the pick-up button.
    static constexpr float kFloorRestHeight = 3.1f;
    static constexpr float kFloorRestOffsetX = -1.6f;
    bool cuttingHold_ = false;
};

}  // namespace Game::Scripts::V2
