#pragma once
// One section of the worktop. The worktop is a row of sections, each knowing its neighbours; cutting
// whole food on a board that stands on a section marks contact on it and on both neighbours.
// Putting a slice of bread down that is due to fall makes it fall instead of lying here.
#include "engine/scene/Ref.h"
#include "kitchen/IContaminable.h"
#include "kitchen/IifsaContaminable.h"
#include "kitchen/Station.h"

namespace Game::Scripts::V2 {

class CounterTop : public Station, public IContaminable, public IifsaContaminable {
public:
    engine::Ref<CounterTop> leftNeighbour;
    engine::Ref<CounterTop> rightNeighbour;

    CounterTop* LeftNeighbour() const { return leftNeighbour.Get(); }
    CounterTop* RightNeighbour() const { return rightNeighbour.Get(); }

    // Meat (or vegetable) contact on this section and its neighbours; contamination is unchanged.
    void AddContaminationToSelfAndNeighbours(bool meat);

    void ClickInteract(InteractableObject* other) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
