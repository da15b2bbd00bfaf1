#pragma once
// What a research table says about itself beyond its fields, in a static member function:
//
//     struct SessionsTable : TrelisMysqlTable {
//         std::uint32_t id = 0;
//         ...
//         void Fields(engine::FieldVisitor& v);
//         static void Describe(TableDescription& d) {
//             d.Mark(TableNameAttribute("sessions"), PrimaryKeyAttribute("id"));
//             d.Column("id", AutoIncrementAttribute()).Type("id", TrelisColumnType::UInt32);
//             d.Meaning("id", "number of the session, given by the service");
//         }
//     };
//
// Every column says what it holds in one short Meaning, read by the export's codebook; an
// enumeration column's values are named by its enumeration, so its meaning need not list them.
// Column markers are kept in the order given. Every table class declares its own Describe: a
// derived table that did not would be read with its base's table name.
#include <string>
#include <utility>
#include <vector>

#include "research_client/ColumnSchema.h"
#include "research_client/ConstraintAttribute.h"
#include "research_client/PrimaryKeyAttribute.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis {

class TableSchema;

class TableDescription {
public:
    explicit TableDescription(TableSchema& schema) : schema_(schema) {}

    template <class... Markers>
    TableDescription& Mark(Markers&&... markers) {
        (MarkTable(std::forward<Markers>(markers)), ...);
        return *this;
    }

    template <class... Markers>
    TableDescription& Column(const std::string& name, Markers&&... markers) {
        auto& described = Described(name);
        (described.markers.emplace_back(std::forward<Markers>(markers)), ...);
        return *this;
    }

    // For columns whose C++ field cannot say it (unsigned integers, date-times).
    TableDescription& Type(const std::string& column, TrelisColumnType type);
    // What the column holds, for analysts: one short sentence, units and zone of a time included.
    TableDescription& Meaning(const std::string& column, std::string text);

    struct DescribedColumn {
        std::string name;
        std::vector<ColumnMarker> markers;
        bool hasType = false;
        TrelisColumnType type = TrelisColumnType::Text;
        std::string meaning;
    };
    const std::vector<DescribedColumn>& DescribedColumns() const { return columns_; }

private:
    void MarkTable(TableNameAttribute marker);
    void MarkTable(PrimaryKeyAttribute marker);
    void MarkTable(ConstraintAttribute marker);
    DescribedColumn& Described(const std::string& name);

    TableSchema& schema_;
    std::vector<DescribedColumn> columns_;
};

}  // namespace Orv::Trelis
