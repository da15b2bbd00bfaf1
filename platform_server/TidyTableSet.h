#pragma once
// The tidy tables of the export bundle, derived from the stored rows exactly as the game decides:
// participants.csv (one row per run), checks.csv (run x level x recipe x check: the tracker's final
// decision) and stars.csv (run x level x results row). Times are ISO 8601 UTC with milliseconds.
#include "platform_server/Codebook.h"
#include "platform_server/CsvTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform_server {

class CsvWriter;

// Each tidy table is described for the codebook (TidyTable, written to `name`.csv). Column types are
// "integer", "real", "boolean" (written "true"/"false"), "text" and "datetime" (ISO 8601 UTC with
// milliseconds); an empty field is an absent value.
class TidyTableSet {
public:
    // `tables`: the stored tables by name, as exported (only SourceTables() are read; a missing one
    // counts as empty).
    explicit TidyTableSet(const std::map<std::string, CsvTable>& tables);
    ~TidyTableSet();

    static const std::vector<TidyTable>& Descriptions();
    static const std::vector<std::string>& SourceTables();

    // Writes the tidy table of this name (one of Descriptions()) with its header; its data rows.
    std::int64_t Write(const std::string& name, CsvWriter& out) const;

private:
    struct Model;
    std::unique_ptr<Model> model;
};

}  // namespace platform_server
