/*
 * Keeps one worktop section's dirt, contact flags and cleaning state, and turns a held cleaning
 * spray into a wipe. HoldInteract announces the start of a wipe, animates the hand and passes each
 * step to CleanOverTime; Clean resets the section and announces completion; StopHoldingObject
 * closes the hold whether or not the wipe was finished. startClean and IsCleaned carry the state
 * between these calls. Two cat references, kept up to date by the distraction events, decide
 * whether wiping is allowed.
 */
#include "kitchen/hand/CounterTop.h"

#include <algorithm>

#include "engine/platform/Random.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/food/Bread.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/sink/CleanOverTime.h"
#include "kitchen/sink/CleaningSpray.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

void CounterTop::Fields(engine::FieldVisitor& v) {
    Station::Fields(v);
    v.Field("dirtPositions", dirtPositions);
    v.Field("cleanOverTime", cleanOverTime);
    v.Field("leftNeighbour", leftNeighbour);
    v.Field("rightNeighbour", rightNeighbour);
}

void CounterTop::Awake() {
    Station::Awake();
    if (cleanOverTime.IsEmpty()) {
        CleanOverTime* c = gameObject()->GetComponentInChildren<CleanOverTime>(true);
        cleanOverTime = c ? c : gameObject()->AddComponent<CleanOverTime>();
    }
    auto& bus = QEventManager::instance();
    bus.AddListener<DistractionAppear>(this, &CounterTop::OnDistractionAppear);
    bus.AddListener<DistractionDisappear>(this, &CounterTop::OnDistractionDisappear);
}

void CounterTop::OnDistractionAppear(const DistractionAppear& e) {
    if (e.AppearOn.Get() == this) distraction_ = e.Distraction;
    // Every section follows the cat: the player may put it down on another section.
    cat_ = e.Distraction;
}

void CounterTop::OnDistractionDisappear(const DistractionDisappear& e) {
    if (e.Distraction.Get() == distraction_.Get()) distraction_ = nullptr;
    if (e.Distraction.Get() == cat_.Get()) cat_ = nullptr;
}

// distraction_ covers a cat that jumped here by itself. Otherwise the section counts as occupied
// when it is the cat's current inventory parent, which covers a cat put down here after jumping
// onto another section.
bool CounterTop::DistractionOnSection() const {
    if (distraction_) return true;
    MoveAbleObject* cat = cat_.Get();
    return cat && cat->inventoryParent.Get() == static_cast<const IHasInventory*>(this);
}

// Marks one section to each side and goes no further, because the neighbours are flagged directly
// and do not call this in turn: in a row A-B-C-D, a call on B marks A, B and C. At the end of the
// row the missing neighbour is null and is skipped.
void CounterTop::AddContaminationToSelfAndNeighbours(bool meat) {
    for (CounterTop* section : {this, LeftNeighbour(), RightNeighbour()}) {
        if (!section) continue;
        (meat ? section->ContactWithMeat : section->ContactWithVegetable) = true;
    }
}

void CounterTop::AddDirt(const engine::Picture& dirtySprite, InteractableObject* dirtAddedObject) {
    AddDirt(std::vector<engine::Picture>{dirtySprite}, dirtAddedObject);
}

void CounterTop::AddDirt(const std::vector<engine::Picture>& dirtySprites,
                         InteractableObject* dirtAddedObject) {
    // Each place is removed once drawn, so none is picked twice. With five pictures and three
    // places, three pictures are shown and the last two are dropped.
    std::vector<engine::SpriteRenderer*> free;
    for (const auto& ref : dirtPositions)
        if (auto* sr = ref.Get()) free.push_back(sr);
    for (std::size_t k = 0; k < dirtySprites.size() && !free.empty(); ++k) {
        const int i = engine::Random::Global().Range(0, static_cast<int>(free.size()));
        engine::SpriteRenderer* spot = free[static_cast<std::size_t>(i)];
        free.erase(free.begin() + i);
        // An empty picture still uses up a place, which then shows the sprite it already had.
        if (const engine::Picture& dirtySprite = dirtySprites[k]) spot->sprite = dirtySprite;
        spot->gameObject()->SetActive(true);
        spot->SetEnabled(true);
    }
    // A null object, or one that cannot be contaminated, arrives here as null, the same call Floor
    // makes to become contaminated.
    ContaminateBy(dynamic_cast<IContaminable*>(dirtAddedObject));
    IsCleaned = false;
    LooksDirty = true;
}

void CounterTop::Clean() {
    for (const auto& ref : dirtPositions)
        if (auto* sr = ref.Get()) sr->SetEnabled(false);
    // The spray may still be held at this point: the flag makes further HoldInteract calls return
    // at once and tells StopHoldingObject that the wipe was not broken off.
    IsCleaned = true;
    if (Hand* hand = Hand::Instance()) hand->AnimateHandByBool(washing, false);
    ClearContamination();
    LooksDirty = false;
    ContactWithVegetable = false;
    ContactWithMeat = false;
    // Raised last, so that listeners find the section already reset.
    CompletedCleaning e;
    e.cleanedInteractableObject = this;
    QEventManager::instance().Raise(e);
}

void CounterTop::ClickInteract(InteractableObject* other) {
    if (dynamic_cast<CleaningSpray*>(other)) IsCleaned = false;
    if (auto* bread = dynamic_cast<Bread*>(other);
        bread && bread->shouldDrop && !bread->CheckIfBreadDropped())
        return;
    Station::ClickInteract(other);
}

void CounterTop::HoldInteract(InteractableObject* other) {
    if (!dynamic_cast<CleaningSpray*>(other) || DistractionOnSection() || IsCleaned) return;
    // True for the first effective step of a hold, so StartCleaning is raised once and not on
    // every step.
    if (startClean) {
        StartCleaning e;
        e.position = static_cast<Location>(position);
        QEventManager::instance().Raise(e);
        startClean = false;
    }
    Hand::Instance()->AnimateHandByBool(washing, true, transform());
    if (CleanOverTime* c = cleanOverTime.Get()) c->CleanStep(*this);
}

// Both flags are read before they are reset. Letting go midway stops the animation and raises
// StopCleaning; after a finished wipe both are skipped, since Clean has already stopped the hand
// and raised CompletedCleaning. A hold that never began wiping leaves startClean true and raises
// nothing.
void CounterTop::StopHoldingObject() {
    const bool wiping = !startClean;
    if (wiping && !IsCleaned) Hand::Instance()->AnimateHandByBool(washing, false);
    if (CleanOverTime* c = cleanOverTime.Get()) c->StopClean();
    if (wiping && !IsCleaned) QEventManager::instance().Raise(StopCleaning{});
    startClean = true;
    IsCleaned = false;
}

}  // namespace Game::Scripts::V2
