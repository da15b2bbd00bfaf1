/*
 * Reads a row class's fields into columns, merges in what the table says about itself, and writes
 * the result as JSON. ColumnCollector is handed to the row's field visit and adds one column per
 * visited field, in visiting order. Apply then looks up each described column by name, so the
 * columns must be read before it runs. ToJson walks the merged schema and uses MarkerJson for the
 * column markers.
 */
#include "research_client/TableSchema.h"

#include <stdexcept>

namespace Orv::Trelis {

namespace {

// Lists the top-level fields of a row as columns; nested values are one JSON column each.
class ColumnCollector final : public engine::FieldVisitor {
public:
    std::vector<ColumnSchema> columns;

    void Value(std::string_view name, bool&) override { Add(name, TrelisColumnType::Bool); }
    void Value(std::string_view name, int&) override { Add(name, TrelisColumnType::Int32); }
    void Value(std::string_view name, std::int64_t&) override { Add(name, TrelisColumnType::Int64); }
    void Value(std::string_view name, float&) override { Add(name, TrelisColumnType::Float); }
    void Value(std::string_view name, double&) override { Add(name, TrelisColumnType::Double); }
    void Value(std::string_view name, std::string&) override { Add(name, TrelisColumnType::Text); }
    void Value(std::string_view name, engine::Vector2&) override { Add(name, TrelisColumnType::Json); }
    void Value(std::string_view name, engine::Vector3&) override { Add(name, TrelisColumnType::Json); }
    void Value(std::string_view name, engine::Color&) override { Add(name, TrelisColumnType::Json); }
    // The type name is kept even when the enumeration has no names to list.
    void Enum(std::string_view name, engine::EnumAccess& value) override {
        ColumnSchema& column = Add(name, TrelisColumnType::Enum);
        column.enumTypeName = std::string(value.TypeName());
        if (!value.HasNames()) return;
        // Named enumerations of the research vocabulary are consecutive from 0.
        for (std::int64_t v = 0;; ++v) {
            auto known = value.NameOf(v);
            // The first value without a name ends the list: with names for 0, 1 and 3, only those
            // of 0 and 1 are kept. A name's position in enumNames is therefore its value.
            if (!known) break;
            column.enumNames.emplace_back(*known);
        }
    }
    void Record(std::string_view name, engine::RecordAccess&) override { Add(name, TrelisColumnType::Json); }
    void List(std::string_view name, engine::ListAccess&) override { Add(name, TrelisColumnType::Json); }
    void Reference(std::string_view name, engine::RefAccess&) override { Add(name, TrelisColumnType::Json); }

private:
    // The returned reference is good only until the next Add, which may reallocate the vector;
    // Enum finishes with it before returning.
    ColumnSchema& Add(std::string_view name, TrelisColumnType type) {
        ColumnSchema column;
        column.name = std::string(name);
        column.type = type;
        columns.push_back(std::move(column));
        return columns.back();
    }
};

// Writes a marker as an object whose "marker" member tells its kind, plus the value it carries, if
// any. A marker type not named in a branch falls into the last one, which needs a `type` member
// and labels it "Datatype", so a new kind needs its own branch.
nlohmann::ordered_json MarkerJson(const ColumnMarker& marker) {
    using nlohmann::ordered_json;
    return std::visit(
        [](const auto& m) -> ordered_json {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, NullableAttribute>)
                return {{"marker", "Nullable"}};
            else if constexpr (std::is_same_v<M, AutoIncrementAttribute>)
                return {{"marker", "AutoIncrement"}};
            else if constexpr (std::is_same_v<M, DefaultValueAttribute>)
                return {{"marker", "DefaultValue"}, {"defaultValue", m.defaultValue}};
            else if constexpr (std::is_same_v<M, OnUpdateAttribute>)
                return {{"marker", "OnUpdate"}, {"updateValue", m.updateValue}};
            else
                return {{"marker", "Datatype"}, {"type", m.type}};
        },
        marker);
}

}  // namespace

std::vector<ColumnSchema> TableSchema::ReadColumns(const std::function<void(engine::FieldVisitor&)>& visit) {
    ColumnCollector collector;
    visit(collector);
    // A member of a local object is not moved on return by itself; without std::move the columns
    // would be copied.
    return std::move(collector.columns);
}

// Throws at the first unknown column, after the earlier ones have already been merged.
void TableSchema::Apply(const TableDescription& description) {
    for (const auto& described : description.DescribedColumns()) {
        // FindColumn is const, but this method is not, so casting the result back to a mutable
        // column is allowed.
        auto* column = const_cast<ColumnSchema*>(FindColumn(described.name));
        if (!column)
            throw std::logic_error("Table " + className + " describes the column \"" + described.name +
                                   "\", which it does not declare");
        column->markers.insert(column->markers.end(), described.markers.begin(), described.markers.end());
        // Only an explicit type replaces the one read from the field; otherwise the default Text
        // in the description would overwrite each described column.
        if (described.hasType) column->type = described.type;
        if (!described.meaning.empty()) column->meaning = described.meaning;
    }
}

const ColumnSchema* TableSchema::FindColumn(std::string_view name) const {
    for (const auto& column : columns)
        if (column.name == name) return &column;
    return nullptr;
}

nlohmann::ordered_json TableSchema::ToJson() const {
    using nlohmann::ordered_json;
    ordered_json table = ordered_json::object();
    table["class_name"] = className;
    table["kind"] = kind;
    // A missing table name or primary key is written as null, so the member is present either way.
    table["table_name"] = tableName ? ordered_json(tableName->tableName) : ordered_json(nullptr);
    table["primary_key"] = primaryKey ? ordered_json(primaryKey->key) : ordered_json(nullptr);
    table["constraints"] = ordered_json::array();
    for (const auto& c : constraints)
        table["constraints"].push_back({{"name", c.name}, {"constraint", c.constraint}, {"type", c.type}});
    table["columns"] = ordered_json::array();
    for (const auto& column : columns) {
        ordered_json entry = {{"name", column.name}, {"type", column.type}, {"meaning", column.meaning}};
        // Goes by the final type: an enumeration field that Describe gave another type is written
        // without "enum" and "names".
        if (column.type == TrelisColumnType::Enum) {
            entry["enum"] = column.enumTypeName;
            if (!column.enumNames.empty()) entry["names"] = column.enumNames;
        }
        entry["markers"] = ordered_json::array();
        for (const auto& marker : column.markers) entry["markers"].push_back(MarkerJson(marker));
        table["columns"].push_back(std::move(entry));
    }
    return table;
}

}  // namespace Orv::Trelis
