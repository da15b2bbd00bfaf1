/*
 * Maps a scene component to its research code by trying one dynamic_cast after another until a
 * class matches. Find keeps three outcomes apart: NONE for null, a code for a match and an empty
 * optional for an unmatched class. TypeOf folds the last into MEAT_CHICKEN, so its result alone
 * cannot tell a chicken from an unmatched object.
 */
#include "kitchen/tracker/KitchenObjectTypes.h"

#include "kitchen/cat/MirrelCat.h"
#include "kitchen/food/Avocado.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Broccoli.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/food/Melon.h"
#include "kitchen/food/Tomato.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/sink/Brush.h"
#include "kitchen/sink/CleaningSpray.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/stations/Fridge.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"

namespace Game::Scripts::V2 {
namespace {

// Also matches classes derived from T, so a test for a base class must come after those for its
// subclasses.
template <class T>
bool Is(const engine::Component* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}

}  // namespace

std::optional<KitchenObjectTypes::InGameObjectTypes> KitchenObjectTypes::Find(const engine::Component* o) {
    using Type = InGameObjectTypes;
    if (!o) return Type::NONE;
    if (Is<Chicken>(o)) return Type::MEAT_CHICKEN;
    // Bread's code depends on state as well as class: the same slice changes from MISC_BREAD to
    // TRASH_BREAD once IsDropped is set.
    if (auto* bread = dynamic_cast<const Bread*>(o))
        return bread->IsDropped ? Type::TRASH_BREAD : Type::MISC_BREAD;
    if (Is<Lettuce>(o)) return Type::VEGI_SALAD;
    if (Is<Plate>(o)) return Type::SERVE_PLATE;
    if (Is<Pan>(o)) return Type::COOK_PAN;
    if (Is<CleaningSpray>(o)) return Type::CLEAN_SURFACE_CLEANER;
    if (Is<MirrelCat>(o)) return Type::DISTRACT_CAT;
    if (Is<Knife>(o)) return Type::PREP_KNIFE;
    if (Is<Brush>(o)) return Type::CLEAN_BRUSH;
    if (Is<CuttingBoard>(o)) return Type::PREP_CUTTING_BOARD;
    if (Is<CounterTop>(o)) return Type::COUNTERTOP;
    if (Is<Floor>(o)) return Type::FLOOR;
    if (Is<Hand>(o)) return Type::HAND;
    if (Is<Sink>(o)) return Type::SINK;
    if (Is<Tomato>(o)) return Type::VEGI_TOMATO;
    if (Is<Avocado>(o)) return Type::VEGI_AVOCADO;
    if (Is<Melon>(o)) return Type::VEGI_WATERMELON;
    if (Is<Fridge>(o)) return Type::FRIDGE;
    if (Is<Broccoli>(o)) return Type::VEGI_BROCOLI;
    return std::nullopt;
}

// A null object still gives NONE, because Find returns a filled optional for it; value_or replaces
// only an empty one.
KitchenObjectTypes::InGameObjectTypes KitchenObjectTypes::TypeOf(const engine::Component* object) {
    return Find(object).value_or(InGameObjectTypes::MEAT_CHICKEN);
}

}  // namespace Game::Scripts::V2
