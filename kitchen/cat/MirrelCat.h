#pragma once
// The cat: a distraction that jumps onto a clean, free counter section when the player does what
// the recipe names (picks up a kind of object, or puts one kind on another), leaves its hairs there
// (dirt and contamination), and has to be picked up and put out through the discard button. It is
// contaminated for good, so every hand and place it touches is too.
//
// It shows up at most once per kitchen (RequestNewCat brings it back on purpose). Until the player
// has picked it up once, its placements raise no put-down event: the game put it there.
#include <optional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Picture.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

struct RecipeSet;
struct PickUpMoveableObject;

namespace Game::Scripts::V2 {

class CatDiscardButton;
class CounterTop;
class DisturbanceIcon;
struct PutDownObjectFromHand;

class MirrelCat : public MoveAbleObject, public IContaminable {
public:
    using InGameObjectTypes = Orv::Trelis::Tov::VelmoraGameDatabase_tov::InGameObjectTypes;

    static constexpr const char* kIdle = "CatIdle";
    static constexpr const char* kPickedUp = "CatPickedUp";
    static constexpr const char* kFall = "CatFall";

    engine::Ref<CatDiscardButton> catDiscardButton;
    // This object's animator when not set.
    engine::Ref<engine::Animator> animator;
    // The hair pictures left on the section it sits on.
    std::vector<engine::Picture> catHairs;
    engine::Ref<DisturbanceIcon> disturbanceIcon;
    // Every counter section of the kitchen (collected when the cat is created unless authored).
    std::vector<engine::Ref<CounterTop>> availablePositions;
    // In the kitchen now.
    bool catActive = false;
    // Has appeared in this kitchen.
    bool catHasSpawned = false;
    bool changeSprite = false;
    bool hasBeenPickedUp = false;
    float maximumCatWaitTime = 20.0f;
    float minimumCatWaitTime = 5.0f;
    // Object-type codes that bring the cat (0: not used).
    int catAppearWhenPickedUpObject = 0;
    int catAppearWhenDownOnObject = 0;
    int catAppearWhenDownObject = 0;

    MirrelCat();

    // Onto a random free, clean counter section (none: the cat stays away), with its hairs; with
    // `spawn` it counts as a new appearance (DistractionAppear).
    void SpawnCat(bool spawn);
    // SpawnCat after a random wait between the minimum and maximum wait times.
    void RequestNewCat(bool spawn);
    // Put out: it falls out of the hand and leaves the kitchen (DistractionDisappear).
    void RemoveCat();

    void PickedUpByHand() override;
    void Placed(IHasInventory* placeOnObject) override;

    void OnRecipeSet(const RecipeSet& e);
    void OnPickUpMoveableObject(const ::PickUpMoveableObject& e);
    void OnPutDownObjectFromHand(const PutDownObjectFromHand& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CanAppear() const { return !catActive && !catHasSpawned; }
    CounterTop* ChooseFreeSection() const;
    void SetCollidersEnabled(bool enabled);
    void FireTrigger(const char* trigger);
};

}  // namespace Game::Scripts::V2
