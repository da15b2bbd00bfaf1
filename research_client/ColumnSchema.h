#pragma once
// One column of a declared research table as a reader sees it: its name and value type (from the
// row's field description) and its markers (from the table's description), in declaration order.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "research_client/AutoIncrementAttribute.h"
#include "research_client/DatatypeAttribute.h"
#include "research_client/DefaultValueAttribute.h"
#include "research_client/NullableAttribute.h"
#include "research_client/OnUpdateAttribute.h"
#include "research_client/TrelisColumnType.h"

namespace Orv::Trelis {

using ColumnMarker = std::variant<NullableAttribute, AutoIncrementAttribute, DefaultValueAttribute,
                                  OnUpdateAttribute, DatatypeAttribute>;

class ColumnSchema {
public:
    std::string name;
    TrelisColumnType type = TrelisColumnType::Text;
    // For Enum columns: the enumeration's name and, when it is written by name, its value names.
    std::string enumTypeName;
    std::vector<std::string> enumNames;
    std::vector<ColumnMarker> markers;
    // What the column holds, from the table's description; "" when it gives none.
    std::string meaning;

    bool IsNullable() const { return Has<NullableAttribute>(); }
    bool IsAutoIncrement() const { return Has<AutoIncrementAttribute>(); }
    std::optional<std::string> DefaultValue() const;
    std::optional<std::string> OnUpdate() const;
    std::optional<std::string> Datatype() const;

    template <class Marker>
    bool Has() const {
        for (const auto& marker : markers)
            if (std::holds_alternative<Marker>(marker)) return true;
        return false;
    }
};

}  // namespace Orv::Trelis
