#pragma once
// How the collector recognises kitchen objects: the research object type of an object (the
// collector's TypeToTrelisEnum: the kitchen's own code, which the cat uses too) and the state record
// an object is tracked with, if any. Objects are recognised by their class, in a fixed order (the
// first match wins).
#include <optional>

#include "telemetry/VelmoraGameDatabase_tov.h"
#include "telemetry_collector/TrelisRecord.h"

namespace engine {
class Component;
}

namespace Game::Scripts::V2 {

class InteractableObject;

class TrelisObjectTypes {
public:
    using InGameObjectTypes = Orv::Trelis::Tov::VelmoraGameDatabase_tov::InGameObjectTypes;

    // The kitchen's object type (KitchenObjectTypes); an unknown class is reported as MEAT_CHICKEN
    // with a log line naming it.
    static InGameObjectTypes TypeOf(const engine::Component* object);

    // The record a new entry of the object table starts with; none for classes that are not
    // tracked (a tomato, broccoli, the fridge, ...).
    static std::optional<TrelisRecord> InitialRecord(const InteractableObject& object);

    // The place an object of the kitchen is at, as a LocationEnum value.
    static Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum PositionOf(
        const InteractableObject& object);
};

}  // namespace Game::Scripts::V2
