/*
 * Copies ingredient templates and puts the copies where they belong. CreateIngredient only makes,
 * names and activates the object; its caller then passes it to AddToFridge or, for bread, to
 * PairBreadSlices and AddToBreadBasket. The placing methods do nothing when the station or the
 * needed component is absent, so an ingredient can stay unplaced without a message.
 */
#include "kitchen/food/KitchenIngredientFactory.h"

#include <cctype>
#include <string>

#include "core/Core.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/DroppedBreadButton.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "kitchen/hand/Station.h"
#include "kitchen/stations/Fridge.h"

namespace Game::Scripts::V2 {

void IngredientTemplate::Fields(engine::FieldVisitor& v) {
    v.Field("kind", kind);
    v.Field("prefab", prefab);
}

void KitchenIngredientFactory::Fields(engine::FieldVisitor& v) {
    v.Field("templates", templates);
    v.Field("fridge", fridge);
    v.Field("breadCounter", breadCounter);
    v.Field("droppedBreadButton", droppedBreadButton);
}

std::string KitchenIngredientFactory::NameFor(IngredientKind kind) {
    std::string name(engine::EnumToName(kind));
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Scripted play and the research rows find food by name: a second copy of a kind (the other
    // bread slice) is "Bread (1)", as copies are named everywhere else.
    std::string unique = name;
    // Takes the first free number: with "Bread" and "Bread (1)" in the scene the next is "Bread
    // (2)". If "Bread (1)" has gone but "Bread" remains, that number is used again.
    for (int n = 1; engine::SceneObject::Find(unique); ++n) unique = name + " (" + std::to_string(n) + ")";
    return unique;
}

engine::SceneObject* KitchenIngredientFactory::CreateIngredient(IngredientKind kind) {
    for (const auto& t : templates) {
        if (t.kind != kind) continue;
        MoveAbleObject* prefab = t.prefab.Get();
        // An entry with an empty prefab ends the search, even if a later entry has the same kind,
        // and leads to the warning and a null result.
        if (!prefab) break;
        engine::SceneObject* copy = engine::Instantiate(*prefab->gameObject());
        copy->SetName(NameFor(kind));
        // The template is usually inactive, so the copy is switched on explicitly.
        copy->SetActive(true);
        return copy;
    }
    Orv::Core::Always::LogWarning(std::string("KitchenIngredientFactory: no template for ") +
                                  std::string(engine::EnumToName(kind)));
    return nullptr;
}

void KitchenIngredientFactory::AddToFridge(engine::SceneObject& ingredient) {
    auto* station = fridge.Get();
    auto* mo = ingredient.GetComponent<MoveAbleObject>();
    if (!station || !mo) return;
    // A Fridge takes starting items through its own method; another kind of Station gets the
    // general placement.
    if (auto* shelves = dynamic_cast<Fridge*>(station))
        shelves->AddInitialItem(mo);
    else
        station->PositionAndAddToinventory(mo);
}

void KitchenIngredientFactory::PairBreadSlices(engine::SceneObject& first, engine::SceneObject& second) {
    auto* a = first.GetComponent<Bread>();
    auto* b = second.GetComponent<Bread>();
    // Links both or neither, so one slice never points to a partner that does not point back.
    if (!a || !b) return;
    a->otherBread = b;
    b->otherBread = a;
    a->droppedBreadButton = droppedBreadButton;
    b->droppedBreadButton = droppedBreadButton;
}

void KitchenIngredientFactory::AddToBreadBasket(engine::SceneObject& slice) {
    if (auto* station = breadCounter.Get())
        if (auto* mo = slice.GetComponent<MoveAbleObject>()) station->PositionAndAddToinventory(mo);
}

}  // namespace Game::Scripts::V2
