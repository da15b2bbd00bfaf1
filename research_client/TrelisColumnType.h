#pragma once
// The value type of a research column as a schema reader sees it. Most come from the C++ field
// (int → Int32, bool → Bool, std::string → Text, an enumeration → Enum, ...); the unsigned and
// date-time columns of the standard tables are stated by their declaration. Records, lists,
// vectors, colours and references travel as nested JSON (Json).
#include "engine/json/EnumNames.h"

namespace Orv::Trelis {

enum class TrelisColumnType { Int32, UInt32, Int64, UInt64, Bool, Float, Double, Text, Enum, DateTime, Json };
ENGINE_ENUM_NAMES(TrelisColumnType, {TrelisColumnType::Int32, "Int32"}, {TrelisColumnType::UInt32, "UInt32"},
                  {TrelisColumnType::Int64, "Int64"}, {TrelisColumnType::UInt64, "UInt64"},
                  {TrelisColumnType::Bool, "Bool"}, {TrelisColumnType::Float, "Float"},
                  {TrelisColumnType::Double, "Double"}, {TrelisColumnType::Text, "Text"},
                  {TrelisColumnType::Enum, "Enum"}, {TrelisColumnType::DateTime, "DateTime"},
                  {TrelisColumnType::Json, "Json"})

}  // namespace Orv::Trelis
