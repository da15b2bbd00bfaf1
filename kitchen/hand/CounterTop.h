#pragma once
// One section of the worktop. The worktop is a row of sections, each knowing its neighbours; cutting
// whole food on a board that stands on a section marks contact on it and on both neighbours.
// Putting a slice of bread down that is due to fall makes it fall instead of lying here.
//
// A section gets dirty (the cat) and is wiped clean by holding the cleaning spray on it for the
// cleaning time; releasing early loses the progress. A section with the cat on it cannot be wiped.
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Ref.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/IDirtAble.h"
#include "kitchen/hand/IifsaContaminable.h"
#include "kitchen/hand/Station.h"
#include "telemetry/KitchenEvents.h"

namespace Game::Scripts::V2 {

class CleanOverTime;

class CounterTop : public Station, public IContaminable, public IifsaContaminable, public IDirtAble {
public:
    // Places where dirt can show.
    std::vector<engine::Ref<engine::SpriteRenderer>> dirtPositions;
    // The one in this section's subtree, else a new one, when not set.
    engine::Ref<CleanOverTime> cleanOverTime;
    engine::Ref<CounterTop> leftNeighbour;
    engine::Ref<CounterTop> rightNeighbour;
    // The hand's wiping animation (bool parameter).
    static constexpr const char* washing = "WashCounterTop";
    // No wiping hold under way.
    bool startClean = true;

    CounterTop* LeftNeighbour() const { return leftNeighbour.Get(); }
    CounterTop* RightNeighbour() const { return rightNeighbour.Get(); }

    // Meat (or vegetable) contact on this section and its neighbours; contamination is unchanged.
    void AddContaminationToSelfAndNeighbours(bool meat);

    void AddDirt(const engine::Picture& dirtySprite, InteractableObject* dirtAddedObject) override;
    // One dirt place per picture, chosen at random without repetition (all places if fewer).
    void AddDirt(const std::vector<engine::Picture>& dirtySprites, InteractableObject* dirtAddedObject);
    void Clean() override;
    // The cat jumped onto this section and has not been put out yet, or it lies here now.
    bool DistractionOnSection() const;

    void ClickInteract(InteractableObject* other) override;
    void HoldInteract(InteractableObject* other) override;
    void StopHoldingObject() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void OnDistractionAppear(const DistractionAppear& e);
    void OnDistractionDisappear(const DistractionDisappear& e);

    // The cat that jumped onto this section.
    engine::Ref<MoveAbleObject> distraction_;
    // The cat in the kitchen, wherever it lies.
    engine::Ref<MoveAbleObject> cat_;
};

}  // namespace Game::Scripts::V2
