/*
 * Looks up a schema's tables by class name and renders the whole schema as JSON, leaving each
 * table's part to its own ToJson.
 */
#include "research_client/DatabaseSchema.h"

namespace Orv::Trelis {

// The pointer leads into tables, so a later Add can invalidate it; null means no match.
const TableSchema* DatabaseSchema::FindByClassName(const std::string& name) const {
    for (const auto& table : tables)
        if (table.className == name) return &table;
    return nullptr;
}

nlohmann::ordered_json DatabaseSchema::ToJson() const {
    using nlohmann::ordered_json;
    ordered_json database = ordered_json::object();
    database["class_name"] = className;
    if (gameDefinition) {
        database["slug"] = gameDefinition->slug;
        database["version"] =
            gameDefinition->version ? ordered_json(*gameDefinition->version) : ordered_json(nullptr);
    }
    database["tables"] = ordered_json::array();
    for (const auto& table : tables) database["tables"].push_back(table.ToJson());
    return database;
}

}  // namespace Orv::Trelis
