/*
 * Maps a row class to an enum value at compile time, by testing its base classes from the most
 * specific to the most general. The constraint on KindOf limits it to classes derived from
 * TrelisMysqlTable, which is why the last branch needs no test.
 */
#pragma once
// Which of the table kinds a row type derives from (the most specific one).
#include <concepts>

#include "engine/json/EnumNames.h"
#include "research_client/BareTrelisTable.h"
#include "research_client/FullTrelisTable.h"
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TrelisMysqlTable.h"

namespace Orv::Trelis {

enum class TrelisTableKind { TrelisMysqlTable, BareTrelisTable, SessionedTrelisTable, FullTrelisTable };
ENGINE_ENUM_NAMES(TrelisTableKind, {TrelisTableKind::TrelisMysqlTable, "TrelisMysqlTable"},
                  {TrelisTableKind::BareTrelisTable, "BareTrelisTable"},
                  {TrelisTableKind::SessionedTrelisTable, "SessionedTrelisTable"},
                  {TrelisTableKind::FullTrelisTable, "FullTrelisTable"})

template <class Row>
requires std::derived_from<Row, TrelisMysqlTable>
constexpr TrelisTableKind KindOf() {
    // The order matters because the first match wins: a row that also derives from a more general
    // table would otherwise be given that kind. The test also holds for a table class itself, so
    // KindOf<FullTrelisTable>() gives FullTrelisTable.
    if constexpr (std::derived_from<Row, FullTrelisTable>)
        return TrelisTableKind::FullTrelisTable;
    else if constexpr (std::derived_from<Row, SessionedTrelisTable>)
        return TrelisTableKind::SessionedTrelisTable;
    else if constexpr (std::derived_from<Row, BareTrelisTable>)
        return TrelisTableKind::BareTrelisTable;
    else
        return TrelisTableKind::TrelisMysqlTable;
}

}  // namespace Orv::Trelis
