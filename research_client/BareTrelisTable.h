#pragma once
// The row kind of a research table whose rows are not tied to play sessions.
#include "research_client/TrelisMysqlTable.h"

namespace Orv::Trelis {

class BareTrelisTable : public TrelisMysqlTable {};

}  // namespace Orv::Trelis
