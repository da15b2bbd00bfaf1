#pragma once
// The codebook of an export: every table and column a researcher gets, with its type, meaning,
// enumeration values (names and numbers), links between tables, the IFSAEvent uid rule per check,
// and the unit, clock and zone of every time. Research tables and their meanings come from the
// game's own declarations (KnownTableDefinitions, TableSchema meanings); the columns the server
// adds are described here; the export's derived (tidy) tables describe themselves through
// AddTidyTable.
//
//     AddTidyTable({"participants", "one row per run", {{"session_id", "integer", "the run"}, ...}});
//     WriteCodebook(dir);   // dir/codebook.md and dir/codebook.json
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform_server {

struct TidyColumn {
    std::string name;
    std::string type;  // integer, real, boolean, text, datetime, ...
    std::string meaning;
};

struct TidyTable {
    std::string name;
    std::string meaning;
    std::vector<TidyColumn> columns;
};

// Describes a derived table in every later codebook; one of the same name is replaced.
void AddTidyTable(TidyTable table);
const std::vector<TidyTable>& TidyTables();

// The codebook as data (what codebook.json holds).
nlohmann::ordered_json CodebookJson();
// The codebook as a readable document (what codebook.md holds).
std::string CodebookMarkdown(const nlohmann::ordered_json& codebook);

// Writes DIR/codebook.md and DIR/codebook.json, each beside its target first and renamed over
// it; makes DIR if needed. Throws std::runtime_error when a file cannot be written.
void WriteCodebook(const std::filesystem::path& dir);

}  // namespace platform_server
