#pragma once
// The research object type of a kitchen object: the one code that the cat's recipe triggers and
// the research rows both name objects by. Objects are recognised by their class, in a fixed order
// (the first match wins: a dropped slice of bread is trash, not bread).
#include <optional>

#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class Component;
}

namespace Game::Scripts::V2 {

class KitchenObjectTypes {
public:
    using InGameObjectTypes = Orv::Trelis::Tov::VelmoraGameDatabase_tov::InGameObjectTypes;

    // NONE for no object; nothing for a class that has no code of its own.
    static std::optional<InGameObjectTypes> Find(const engine::Component* object);
    // As Find, with MEAT_CHICKEN for a class that has no code (what the recipe codes compare with).
    static InGameObjectTypes TypeOf(const engine::Component* object);
};

}  // namespace Game::Scripts::V2
