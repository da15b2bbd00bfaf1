/*
 * Collects what a table's Describe says: table markers go straight into the schema, while column
 * details wait in columns_ until TableSchema::Apply merges them.
 */
#include "research_client/TableDescription.h"

#include "research_client/TableSchema.h"

namespace Orv::Trelis {

void TableDescription::MarkTable(TableNameAttribute marker) {
    schema_.tableName = std::move(marker);
}

void TableDescription::MarkTable(PrimaryKeyAttribute marker) {
    schema_.primaryKey = std::move(marker);
}

void TableDescription::MarkTable(ConstraintAttribute marker) {
    schema_.constraints.push_back(std::move(marker));
}

TableDescription& TableDescription::Type(const std::string& column, TrelisColumnType type) {
    auto& described = Described(column);
    described.hasType = true;
    described.type = type;
    return *this;
}

TableDescription& TableDescription::Meaning(const std::string& column, std::string text) {
    Described(column).meaning = std::move(text);
    return *this;
}

// Finds or appends the entry, so repeated calls for one column add to the same one. The reference
// holds only until another new column is appended, which may move the vector.
TableDescription::DescribedColumn& TableDescription::Described(const std::string& name) {
    for (auto& column : columns_)
        if (column.name == name) return column;
    columns_.push_back(DescribedColumn{name, {}, false, TrelisColumnType::Text, {}});
    return columns_.back();
}

}  // namespace Orv::Trelis
