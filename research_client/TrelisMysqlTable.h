#pragma once
// Any research table row. The data manager accepts rows through this type; a row describes its
// columns with `void Fields(engine::FieldVisitor&)` (column order = declaration order) and its
// table through a static `Describe(TableDescription&)` (see TableSchema.h).
//
// The kinds carry no columns and no behaviour, and stay non-polymorphic so that rows remain plain
// data that can be copied and aggregate-initialised.
namespace Orv::Trelis {

class TrelisMysqlTable {};

}  // namespace Orv::Trelis
