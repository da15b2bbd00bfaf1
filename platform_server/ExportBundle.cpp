/*
 * Exports the store's tables, the tidy tables derived from them, a codebook and a readme into one
 * folder. WriteExportBundle makes everything in a temporary sibling folder and renames that at the
 * end. Each table it keeps is written as CSV and parsed back; the parsed form supplies the row
 * count and, for source tables, the input of TidyTableSet. The steps build on each other: tidy
 * tables need the parsed sources, and the readme needs the row counts of both kinds of table.
 */
#include "platform_server/ExportBundle.h"

#include "platform_server/Codebook.h"
#include "platform_server/CsvTable.h"
#include "platform_server/CsvWriter.h"
#include "platform_server/TidyTableSet.h"
#include "platform_server/UtcTime.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace platform_server {

namespace {

// Columns of kept tables that hold a credential's digest.
const std::map<std::string, std::vector<std::string>, std::less<>>& LeftOutColumns() {
    // Keyed by table name. WriteExportBundle drops the columns named here from that table's file,
    // while the rest of the table is still exported. The readme names the session_token column in
    // its own fixed text, so a change here needs one there too.
    static const std::map<std::string, std::vector<std::string>, std::less<>> columns{
        {"sessions", {"session_token"}},
    };
    return columns;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the CRLF line ends as they are on platforms that translate line breaks in
    // text mode.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    file << text;
    // Flushed before the second test, so that a failure to write out buffered text is reported
    // here and not lost when the stream closes.
    file.flush();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Picks the indexes of the columns to keep from the header, then writes header and rows again
// through CsvWriter with those alone. The table itself is left unchanged, so the caller can still
// use all its columns afterwards. With columns a, b, c and b left out, kept is 0, 2.
std::string WithoutColumns(const CsvTable& table, const std::vector<std::string>& leftOut) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < table.Header().size(); ++i)
        if (std::find(leftOut.begin(), leftOut.end(), table.Header()[i]) == leftOut.end()) kept.push_back(i);
    std::ostringstream text;
    CsvWriter writer(text);
    std::vector<std::optional<std::string>> fields(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) fields[i] = table.Header()[kept[i]];
    writer.WriteRow(fields);
    for (const auto& row : table.Rows()) {
        for (std::size_t i = 0; i < kept.size(); ++i)
            fields[i] = kept[i] < row.size() ? std::optional<std::string>(row[kept[i]]) : std::nullopt;
        writer.WriteRow(fields);
    }
    return text.str();
}

// Names a folder with the same parent as the target, so the final rename needs no move to another
// place. For "/data/out" the result is "/data/.out.partial-" followed by 12 hex digits, two for
// each of the 6 random bytes, which keeps simultaneous exports to the same target apart.
std::filesystem::path PartialFolderBeside(const std::filesystem::path& dir) {
    unsigned char random[6];
    randombytes_buf(random, sizeof random);
    std::string suffix;
    static const char* kHex = "0123456789abcdef";
    for (unsigned char byte : random) {
        suffix += kHex[byte >> 4];
        suffix += kHex[byte & 15];
    }
    return dir.parent_path() / ("." + dir.filename().string() + ".partial-" + suffix);
}

std::string ReadmeText(const ExportBundleInfo& info, const std::string& exportedAt,
                       const ExportBundleResult& result) {
    std::ostringstream text;
    text << "Velmora research data export\n\n";
    text << "database:       " << info.database << "\n";
    text << "exported at:    " << exportedAt << " (UTC)\n";
    text << "server version: " << info.serverVersion << "\n\n";
    text << "Every file is CSV (RFC 4180, UTF-8, CRLF line ends, a header row; an empty field is an\n"
            "absent value). The tidy tables (participants.csv, checks.csv, stars.csv) give every time\n"
            "as ISO 8601 in UTC with milliseconds, e.g. 2027-01-02T13:45:12.345Z; the other tables\n"
            "keep each column as it was stored. codebook.md (and codebook.json) describe the research\n"
            "and tidy tables: every column's type and meaning, enumerations, links and time zones.\n\n";
    text << "Left out (credentials and account details): ";
    const auto& excluded = ExportBundleExcludedTables();
    for (std::size_t i = 0; i < excluded.size(); ++i) text << (i ? ", " : "") << excluded[i];
    text << "; and the session_token column of sessions.\n\n";
    // Starts at 4, the length of the heading "file", so the subtractions below cannot go under
    // zero. If the longest name is "participants.csv" with 16 characters, the heading gets 14
    // spaces and that name 2, and both counts start after 18 characters.
    std::size_t width = 4;
    for (const auto& [file, rows] : result.rowCounts) width = std::max(width, file.size());
    text << "file" << std::string(width - 4 + 2, ' ') << "rows\n";
    for (const auto& [file, rows] : result.rowCounts)
        text << file << std::string(width - file.size() + 2, ' ') << rows << "\n";
    return text.str();
}

void RequireEmptyOrAbsent(const std::filesystem::path& dir) {
    std::error_code error;
    if (!std::filesystem::exists(dir, error)) return;
    // An ordinary file at this path is refused as well, not just a folder with content.
    if (!std::filesystem::is_directory(dir) || !std::filesystem::is_empty(dir))
        throw std::runtime_error(dir.string() + " already exists and is not an empty folder");
}

}  // namespace

// Serves both the export loop, which skips these tables, and the readme, which lists them, so the
// two stay in step. A table not named here is exported, so a new table with credentials or account
// details has to be added.
const std::vector<std::string>& ExportBundleExcludedTables() {
    static const std::vector<std::string> tables{
        "email_confirmations", "game_documents", "idempotency_keys", "login_failures",  "password_resets",
        "site_secrets",        "user_profiles",  "user_sessions",    "user_tombstones", "users",
    };
    return tables;
}

void DescribeTidyTablesInCodebook() {
    // The codebook's list of tidy tables is shared by the whole process; it is filled once, before
    // any codebook is written with it, so concurrent exports only read it.
    static std::once_flag described;
    std::call_once(described, [] {
        for (const auto& description : TidyTableSet::Descriptions()) AddTidyTable(description);
    });
}

ExportBundleResult WriteExportBundle(PlatformStore& store, const std::filesystem::path& dir,
                                     const ExportBundleInfo& info,
                                     const std::function<void(const std::string&)>& progress) {
    const auto say = [&](const std::string& line) {
        if (progress) progress(line);
    };
    const std::filesystem::path target = std::filesystem::absolute(dir).lexically_normal();
    // Normalising keeps a trailing separator, so a path such as "out/" has an empty last part and
    // is refused here. PartialFolderBeside needs that part for its name.
    if (target.filename().empty())
        throw std::runtime_error("the export needs a folder name: " + dir.string());
    RequireEmptyOrAbsent(target);
    // The partial folder is created one level deep only, so its parent has to exist first.
    std::filesystem::create_directories(target.parent_path());
    const std::string exportedAt = UtcNowIso();
    const std::filesystem::path partial = PartialFolderBeside(target);
    std::filesystem::create_directory(partial);
    try {
        ExportBundleResult result;
        std::map<std::string, CsvTable> tables;
        const auto& excluded = ExportBundleExcludedTables();
        for (const auto& summary : store.ListTables()) {
            if (std::find(excluded.begin(), excluded.end(), summary.name) != excluded.end()) continue;
            say("exporting " + summary.name + " (" + std::to_string(summary.rows) + " rows)");
            std::ostringstream text;
            CsvWriter writer(text);
            store.ExportTable(summary.name, writer);
            // Parsing back the written text makes the reported count that of the rows really
            // exported; summary.rows serves the progress line alone.
            CsvTable table = CsvTable::Parse(text.str());
            const auto leftOut = LeftOutColumns().find(summary.name);
            WriteFile(partial / (summary.name + ".csv"), leftOut == LeftOutColumns().end()
                                                             ? text.str()
                                                             : WithoutColumns(table, leftOut->second));
            result.rowCounts.emplace_back(summary.name + ".csv",
                                          static_cast<std::int64_t>(table.Rows().size()));
            const auto& sources = TidyTableSet::SourceTables();
            // The table is moved away here, so this has to come after the row count and the column
            // removal. It goes in with its full set of columns, including those left out of the
            // file.
            if (std::find(sources.begin(), sources.end(), summary.name) != sources.end())
                tables.emplace(summary.name, std::move(table));
        }

        say("deriving the tidy tables");
        const TidyTableSet tidy(tables);
        for (const auto& description : TidyTableSet::Descriptions()) {
            std::ostringstream text;
            CsvWriter writer(text);
            const std::int64_t rows = tidy.Write(description.name, writer);
            WriteFile(partial / (description.name + ".csv"), text.str());
            result.rowCounts.emplace_back(description.name + ".csv", rows);
        }

        // Has to come before WriteCodebook, which would otherwise not know the tidy tables.
        DescribeTidyTablesInCodebook();
        say("writing the codebook");
        WriteCodebook(partial);

        // Written last because it lists the row counts gathered above; the codebook files and the
        // readme itself are not among them.
        WriteFile(partial / "README.txt", ReadmeText(info, exportedAt, result));
        // An empty folder left at the target (checked above) is replaced by the rename.
        std::filesystem::rename(partial, target);
        say("wrote " + target.string());
        return result;
    } catch (...) {
        // Cleaning up with an error code keeps a failed removal from replacing the exception that
        // is passed on.
        std::error_code ignored;
        std::filesystem::remove_all(partial, ignored);
        throw;
    }
}

}  // namespace platform_server
