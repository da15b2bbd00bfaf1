#pragma once
// The row kind of a session table of the fullest kind (the kitchen game's user actions).
#include "research_client/TrelisMysqlTable.h"

namespace Orv::Trelis {

class FullTrelisTable : public TrelisMysqlTable {};

}  // namespace Orv::Trelis
