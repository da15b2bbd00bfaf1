#pragma once
// Where the persistent data folder lives. Desktop: a real folder (FileSystemDataBackend). The
// browser backend mounts an IndexedDB-backed folder and syncs it after changes. Paths given to a
// backend are already checked: relative, normalised, inside the root.
//
// WriteText and AppendText also run on the durable writer's thread (DurableWriter): they must not
// touch what the main thread changes without guarding it. A backend replaced while such a write
// waits lives on until the write is done.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PersistentDataBackend {
public:
    virtual ~PersistentDataBackend() = default;

    virtual std::filesystem::path Root() const = 0;

    virtual std::optional<std::string> ReadText(const std::filesystem::path& relative) = 0;
    // Atomic; creates missing parent folders.
    virtual bool WriteText(const std::filesystem::path& relative, std::string_view text) = 0;
    // Appends to a file that exists and syncs it; not atomic (see AtomicFile::Append).
    virtual bool AppendText(const std::filesystem::path& relative, std::string_view text) = 0;
    virtual bool Exists(const std::filesystem::path& relative) = 0;
    virtual bool CreateFolder(const std::filesystem::path& relative) = 0;
    // Recursive. True when the folder is gone afterwards (also when it never existed).
    virtual bool DeleteFolder(const std::filesystem::path& relative) = 0;
    // True when the file is gone afterwards (also when it never existed).
    virtual bool DeleteFile(const std::filesystem::path& relative) = 0;
    // Names of the files directly in the folder, sorted; no folders, no temporary files.
    virtual std::vector<std::string> ListFiles(const std::filesystem::path& relative) = 0;
    // Names of the folders directly in the folder, sorted.
    virtual std::vector<std::string> ListFolders(const std::filesystem::path& relative) = 0;
    // Names of the temporary files of atomic writes left in the folder (a process ended between
    // writing one and renaming it), sorted.
    virtual std::vector<std::string> ListTemporaryFiles(const std::filesystem::path& relative) = 0;
    // Renames an unreadable file out of the way; answers its new path relative to the root.
    virtual std::optional<std::filesystem::path> SetAside(const std::filesystem::path& relative,
                                                          std::string_view reason) = 0;
};

}  // namespace engine
