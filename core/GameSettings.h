#pragma once
// The identity of one build of the game, as the web platform knows it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace Orv::Game {

struct GameSettings {
    std::string title;
    std::string version;
    std::string slug;
    std::int32_t versionId = 0;
    std::int32_t gameId = 0;
    // Sign-in kinds this build accepts: "wp" (account), "anon" (anonymous), "mturk_token" (panel worker).
    std::vector<std::string> authTypes;
};

void to_json(nlohmann::json& j, const GameSettings& settings);
void from_json(const nlohmann::json& j, GameSettings& settings);

}  // namespace Orv::Game
