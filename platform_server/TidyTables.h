#pragma once
// The tidy tables of the export bundle, derived from the stored rows exactly as the game decides:
// participants.csv (one row per run), checks.csv (run x level x recipe x check: the tracker's final
// decision) and stars.csv (run x level x results row). Times are ISO 8601 UTC with milliseconds.
#include "platform_server/CsvTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform_server {

class CsvWriter;

// One column of a tidy table. `type` is one of "integer", "float", "boolean" ("true"/"false"),
// "text" and "time" (ISO 8601 UTC with milliseconds); an empty field is an absent value.
struct TidyColumn {
    std::string name;
    std::string type;
    std::string meaning;
};

struct TidyTableDescription {
    std::string fileName;
    std::string meaning;
    std::vector<TidyColumn> columns;
};

class TidyTables {
public:
    // `tables`: the stored tables by name, as exported (only SourceTables() are read; a missing one
    // counts as empty).
    explicit TidyTables(const std::map<std::string, CsvTable>& tables);
    ~TidyTables();

    static const std::vector<TidyTableDescription>& Descriptions();
    static const std::vector<std::string>& SourceTables();

    // Writes the tidy table of this file name (one of Descriptions()) with its header; its data rows.
    std::int64_t Write(const std::string& fileName, CsvWriter& out) const;

private:
    struct Model;
    std::unique_ptr<Model> model;
};

}  // namespace platform_server
