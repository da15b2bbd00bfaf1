/*
 * Spreads contact marks along the row and decides whether a click reaches the station's own
 * handling.
 */
#include "kitchen/CounterTop.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/Bread.h"

namespace Game::Scripts::V2 {

void CounterTop::Fields(engine::FieldVisitor& v) {
    Station::Fields(v);
    v.Field("leftNeighbour", leftNeighbour);
    v.Field("rightNeighbour", rightNeighbour);
}

void CounterTop::AddContaminationToSelfAndNeighbours(bool meat) {
    // A section without a neighbour on one side yields null there, skipped below.
    for (CounterTop* section : {this, LeftNeighbour(), RightNeighbour()}) {
        if (!section) continue;
        (meat ? section->ContactWithMeat : section->ContactWithVegetable) = true;
    }
}

void CounterTop::ClickInteract(InteractableObject* other) {
    // A slice with shouldDrop set is held back until CheckIfBreadDropped answers true; anything
    // else, null included, goes on.
    if (auto* bread = dynamic_cast<Bread*>(other);
        bread && bread->shouldDrop && !bread->CheckIfBreadDropped())
        return;
    Station::ClickInteract(other);
}

}  // namespace Game::Scripts::V2
