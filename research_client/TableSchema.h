#pragma once
// A declared research table as tools and the platform server read it: the class name a row
// travels under, its kind, its table markers and its columns with their markers.
//
//     auto schema = TableSchema::Of<VelmoraGameDatabase_tov::UserAction>();
//     schema.tableName->tableName   // "user_action"
//     schema.columns[0].name        // "uid"
//
// Columns and their order come from the row's `Fields(FieldVisitor&)`; markers and the table
// markers from its static `Describe(TableDescription&)`, if it has one. A marker given for a
// column the row does not declare is a std::logic_error (a typo would otherwise go unnoticed).
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/TypeName.h"
#include "research_client/ColumnSchema.h"
#include "research_client/ConstraintAttribute.h"
#include "research_client/PrimaryKeyAttribute.h"
#include "research_client/TableDescription.h"
#include "research_client/TableNameAttribute.h"
#include "research_client/TrelisTableKind.h"

namespace Orv::Trelis {

class TableSchema {
public:
    std::string className;
    TrelisTableKind kind = TrelisTableKind::TrelisMysqlTable;
    std::optional<TableNameAttribute> tableName;
    std::optional<PrimaryKeyAttribute> primaryKey;
    std::vector<ConstraintAttribute> constraints;
    std::vector<ColumnSchema> columns;

    const ColumnSchema* FindColumn(std::string_view name) const;
    nlohmann::ordered_json ToJson() const;

    template <class Row>
    requires std::derived_from<Row, TrelisMysqlTable> && std::default_initializable<Row>
    static TableSchema Of() {
        TableSchema schema;
        schema.className = engine::ShortTypeName<Row>();
        schema.kind = KindOf<Row>();
        Row row{};
        if constexpr (requires(engine::FieldVisitor & v) { row.Fields(v); })
            schema.columns = ReadColumns([&row](engine::FieldVisitor& visitor) { row.Fields(visitor); });
        if constexpr (requires(TableDescription & d) { Row::Describe(d); }) {
            TableDescription description(schema);
            Row::Describe(description);
            schema.Apply(description);
        }
        return schema;
    }

private:
    static std::vector<ColumnSchema> ReadColumns(const std::function<void(engine::FieldVisitor&)>& visit);
    void Apply(const TableDescription& description);
};

}  // namespace Orv::Trelis
