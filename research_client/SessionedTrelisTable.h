#pragma once
// The row kind of a research table whose rows belong to a play session.
#include "research_client/TrelisMysqlTable.h"

namespace Orv::Trelis {

class SessionedTrelisTable : public TrelisMysqlTable {};

}  // namespace Orv::Trelis
