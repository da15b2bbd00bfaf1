/*
 * Builds the study's export as one zip held in memory. Zip lets WriteExportBundle fill a temporary
 * folder, collects the regular files below it, sorts them and adds each to the archive. The folder
 * must outlive the reading, which its place as the first local ensures, and its destructor also
 * clears it after an exception.
 */
#include "platform_server/StudyBundle.h"

#include "platform_server/ExportBundle.h"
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
        // mkdtemp creates the folder and writes its unique name over the X's in place, so
        // `pattern` must be a writable string and is the real path only afterwards.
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
    // The test is on the input stream, not on `text`: an empty file sets the fail bit of `text`
    // alone and is rightly returned as an empty string.
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace

// The registry's tables come first, in its own order, followed by the fixed ones.
std::vector<std::string> StudyBundle::ShownTables(const SchemaRegistry& schema) {
    std::vector<std::string> names;
    for (const TableDefinition& table : schema.Tables()) names.push_back(table.tableName);
    for (const char* name : {"events", "unmapped_rows", "packages", "session_metric", "consent_records"})
        names.emplace_back(name);
    return names;
}

std::string StudyBundle::Zip(PlatformStore& store, const std::string& databaseName) {
    TemporaryFolder folder;
    const std::filesystem::path dir = folder.Path() / "velmora-export";
    WriteExportBundle(store, dir, {databaseName, VELMORA_PLATFORM_VERSION});
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // README.txt first, then the rest by name: the order a reader lists them in.
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        // When exactly one of the two is a README.txt it goes first; otherwise the paths decide,
        // which keeps the ordering consistent for std::sort.
        const bool aReadme = a.filename() == "README.txt", bReadme = b.filename() == "README.txt";
        return aReadme != bReadme ? aReadme : a < b;
    });
    ZipArchive archive;
    // Entry names are relative to the export folder and use forward slashes, so the temporary path
    // does not show in the archive.
    for (const auto& file : files)
        archive.Add((std::filesystem::path("velmora-export") / file.lexically_relative(dir)).generic_string(),
                    ReadFile(file));
    return archive.Finish();
}

}  // namespace platform_server
