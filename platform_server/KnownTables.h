#pragma once
// The research tables the kitchen game writes (its "tov" edition). Kept in one place so that it can
// be replaced by the game's own table declarations once both sides share them.
#include "platform_server/SchemaRegistry.h"

namespace platform_server {

void RegisterKnownTables(SchemaRegistry& registry);

}  // namespace platform_server
