#include "platform_server/StudyBundle.h"

#include "platform_server/CsvWriter.h"
#include "platform_server/UtcTime.h"
#include "platform_server/ZipArchive.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform_server {

namespace {

// Removes the folder however the bundle ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bundle-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder for the bundle");
        path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace

std::vector<std::string> StudyBundle::ShownTables(const SchemaRegistry& schema) {
    std::vector<std::string> names;
    for (const TableDefinition& table : schema.Tables()) names.push_back(table.tableName);
    for (const char* name : {"events", "unmapped_rows", "packages", "session_metric", "consent_records"})
        names.emplace_back(name);
    return names;
}

std::string StudyBundle::Zip(PlatformStore& store, const SchemaRegistry& schema,
                             const std::string& databaseName) {
    TemporaryFolder folder;
    std::vector<std::string> written;
    std::ostringstream readme;
    readme << "Velmora study export\r\ndatabase: " << databaseName << "\r\nwritten: " << UtcNowIso()
           << "\r\n\r\nrows per table:\r\n";
    const auto present = store.ListTables();
    for (const std::string& table : ShownTables(schema)) {
        const auto found = std::find_if(present.begin(), present.end(),
                                        [&](const TableSummary& summary) { return summary.name == table; });
        if (found == present.end()) continue;
        std::ofstream file(folder.Path() / (table + ".csv"), std::ios::binary);
        CsvWriter writer(file);
        store.ExportTable(table, writer);
        file.close();
        if (!file) throw std::runtime_error("cannot write the bundle's " + table + ".csv");
        written.push_back(table + ".csv");
        readme << "  " << table << ": " << found->rows << "\r\n";
    }
    {
        std::ofstream file(folder.Path() / "README.txt", std::ios::binary);
        file << readme.str();
        if (!file) throw std::runtime_error("cannot write the bundle's README.txt");
    }
    written.insert(written.begin(), "README.txt");
    ZipArchive archive;
    for (const std::string& name : written)
        archive.Add("velmora-export/" + name, ReadFile(folder.Path() / name));
    return archive.Finish();
}

}  // namespace platform_server
