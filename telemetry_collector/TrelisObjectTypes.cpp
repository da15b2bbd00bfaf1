/*
 * Turns a live kitchen object into the values the telemetry tables use: its research type, its
 * starting state record and its place. TypeOf leaves recognition to KitchenObjectTypes and falls
 * back with a log line, while InitialRecord tests the classes itself and builds a row through the
 * Food, Tool and Place helpers. The two lists are separate, so a new class may need an entry in
 * each. The code here keeps no state between calls.
 */
#include "telemetry_collector/TrelisObjectTypes.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "core/Core.h"
#include "kitchen/food/Avocado.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/food/Melon.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/sink/Brush.h"
#include "kitchen/sink/CleaningSpray.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"
#include "kitchen/stations/Stove.h"
#include "kitchen/tracker/KitchenObjectTypes.h"

namespace Game::Scripts::V2 {
namespace {

using Db = Orv::Trelis::Tov::VelmoraGameDatabase_tov;
using Type = Db::InGameObjectTypes;
using Location = Db::LocationEnum;

// True for T and for classes derived from it, and false for null, since dynamic_cast then gives
// null.
template <class T>
bool Is(const engine::Component* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}

// typeid gives the mangled name of the object's real class, not of Component. __cxa_demangle
// returns a malloc buffer, so the unique_ptr releases it with std::free; if demangling fails, the
// mangled name is used.
std::string FullClassName(const engine::Component& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

// Takes the contamination from the live object, so food that is already contaminated when its
// record is made is recorded that way.
Db::FoodState Food(Type type, Db::FoodCategory category, const InteractableObject& object) {
    Db::FoodState record;
    record.type = type;
    record.category = category;
    if (auto* contaminable = dynamic_cast<const IContaminable*>(&object))
        record.contaminated = contaminable->Contaminated;
    record.contaminiated_since = 0;
    return record;
}
Db::ObjectState Tool(Db::ActionTypes type, Db::ActionCategories category) {
    Db::ObjectState record;
    record.type = type;
    record.category = category;
    return record;
}
Db::LocationState Place(Type type) {
    Db::LocationState record;
    record.type = type;
    return record;
}

}  // namespace

Type TrelisObjectTypes::TypeOf(const engine::Component* o) {
    if (auto type = KitchenObjectTypes::Find(o)) return *type;
    Orv::Core::Minimal::LogWarning(FullClassName(*o) + "Is not added in parser! Default to chick");
    return Type::MEAT_CHICKEN;
}

// A class derived from another in this list has to be tested before its base, or the base's record
// would be returned for it.
std::optional<TrelisRecord> TrelisObjectTypes::InitialRecord(const InteractableObject& object) {
    const engine::Component* o = &object;
    if (Is<Chicken>(o)) return Food(Type::MEAT_CHICKEN, Db::FoodCategory::MEAT, object);
    if (Is<Lettuce>(o)) return Food(Type::VEGI_SALAD, Db::FoodCategory::VEGGIE_CUT, object);
    if (Is<Melon>(o)) return Food(Type::VEGI_WATERMELON, Db::FoodCategory::VEGGIE_CUT, object);
    if (Is<Avocado>(o)) return Food(Type::VEGI_AVOCADO, Db::FoodCategory::VEGGIE_CUT, object);
    if (Is<Bread>(o)) return Food(Type::MISC_BREAD, Db::FoodCategory::MISC, object);
    if (Is<CuttingBoard>(o)) return Tool(Db::ActionTypes::PREP_CUTTINGBOARD, Db::ActionCategories::PREPARING);
    if (Is<Knife>(o)) return Tool(Db::ActionTypes::PREP_KNIFE, Db::ActionCategories::PREPARING);
    if (Is<Pan>(o)) return Tool(Db::ActionTypes::COOK_PAN, Db::ActionCategories::COOKING);
    if (Is<Plate>(o)) return Tool(Db::ActionTypes::SERVE_PLATE, Db::ActionCategories::SERVING);
    if (Is<Brush>(o)) return Tool(Db::ActionTypes::CLEAN_BRUSH, Db::ActionCategories::CLEANING);
    if (Is<CleaningSpray>(o))
        return Tool(Db::ActionTypes::CLEAN_SURFACECLEANER, Db::ActionCategories::CLEANING);
    // Of the three kinds of place only the sink is given a soap state here.
    if (Is<Sink>(o)) {
        auto sink = Place(Type::SINK);
        sink.state_soap = Db::StateSoap::NOT_SOAPY;
        return sink;
    }
    if (Is<CounterTop>(o)) return Place(Type::COUNTERTOP);
    if (Is<Stove>(o)) return Place(Type::STOVE);
    return std::nullopt;
}

Location TrelisObjectTypes::PositionOf(const InteractableObject& object) {
    // A plain cast with no range check, so the object's position values must match those of
    // LocationEnum.
    return static_cast<Location>(object.position);
}

}  // namespace Game::Scripts::V2
