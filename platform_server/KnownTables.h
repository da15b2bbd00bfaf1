#pragma once
// The research tables the kitchen game writes (its "tov" edition), read from the game's own table
// declarations so that the stored tables cannot drift from what the game sends.
#include <vector>

#include "platform_server/SchemaRegistry.h"

namespace platform_server {

// One definition per declared table, in declaration order: the class name rows travel under, the
// table name and the ordered columns.
std::vector<TableDefinition> KnownTableDefinitions();

void RegisterKnownTables(SchemaRegistry& registry);

}  // namespace platform_server
