#pragma once
// Marks a database declaration with the game it belongs to: the game's slug and, for editions
// after the first, a version. A declaration carries it as a static member function:
//
//     class VelmoraGameDatabase_tov : public TrelisGameDatabase {
//     public:
//         static GameDefinitionAttribute GameDefinition() { return {"velmora", "tov"}; }
//     };
#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/scene/TypeName.h"

namespace Orv::Trelis {

class GameDefinitionAttribute {
public:
    GameDefinitionAttribute(std::string slug, std::optional<std::string> version = std::nullopt)
        : slug(std::move(slug)), version(std::move(version)) {}
    GameDefinitionAttribute(const char* slug, std::optional<std::string> version = std::nullopt)
        : GameDefinitionAttribute(std::string(slug), std::move(version)) {}

    std::string slug;
    std::optional<std::string> version;

    // The marker of a database declaration type; a type without one fails, naming the type.
    template <class Game>
    static GameDefinitionAttribute GetFromGame() {
        if constexpr (requires {
                          { Game::GameDefinition() } -> std::convertible_to<GameDefinitionAttribute>;
                      })
            return Game::GameDefinition();
        else
            throw std::runtime_error(MissingMessage(engine::ShortTypeName<Game>()));
    }

    static std::string MissingMessage(const std::string& typeName);
};

}  // namespace Orv::Trelis
