/*
 * Looks up the marker values of a column by scanning its variant list and testing each entry's
 * held type. The first match in declaration order wins, and a column without that marker yields
 * nullopt.
 */
#include "research_client/ColumnSchema.h"

namespace Orv::Trelis {

std::optional<std::string> ColumnSchema::DefaultValue() const {
    for (const auto& marker : markers)
        if (const auto* m = std::get_if<DefaultValueAttribute>(&marker)) return m->defaultValue;
    return std::nullopt;
}

std::optional<std::string> ColumnSchema::OnUpdate() const {
    for (const auto& marker : markers)
        if (const auto* m = std::get_if<OnUpdateAttribute>(&marker)) return m->updateValue;
    return std::nullopt;
}

std::optional<std::string> ColumnSchema::Datatype() const {
    for (const auto& marker : markers)
        if (const auto* m = std::get_if<DatatypeAttribute>(&marker)) return m->type;
    return std::nullopt;
}

}  // namespace Orv::Trelis
