/*
 * Converts a build's identity to and from JSON through free functions that nlohmann::json finds by
 * argument-dependent lookup, so they must stay in the namespace of GameSettings.
 */
#include "core/GameSettings.h"

#include "core/JsonMember.h"

namespace Orv::Game {

void to_json(nlohmann::json& j, const GameSettings& s) {
    j = nlohmann::json{{"title", s.title},         {"version", s.version}, {"slug", s.slug},
                       {"versionId", s.versionId}, {"gameId", s.gameId},   {"authTypes", s.authTypes}};
}

// Members are stored one by one, so when one throws, those before it have already been read into
// s.
void from_json(const nlohmann::json& j, GameSettings& s) {
    ReadJsonMember(j, "title", s.title);
    ReadJsonMember(j, "version", s.version);
    ReadJsonMember(j, "slug", s.slug);
    ReadJsonMember(j, "versionId", s.versionId);
    ReadJsonMember(j, "gameId", s.gameId);
    ReadJsonMember(j, "authTypes", s.authTypes);
}

}  // namespace Orv::Game
