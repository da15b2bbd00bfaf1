/*
 * Declares a PersistentDataBackend whose only state is the root path given at construction.
 * Callers pass paths relative to it, and what one call leaves for the next is on the disk alone.
 */
#pragma once
// The persistent data folder as a real folder (desktop; also the base of the browser's
// IndexedDB-backed folder, which adds syncing).
#include "engine/platform/PersistentDataBackend.h"

namespace engine {

class FileSystemDataBackend : public PersistentDataBackend {
public:
    explicit FileSystemDataBackend(std::filesystem::path root);

    std::filesystem::path Root() const override { return root_; }
    std::optional<std::string> ReadText(const std::filesystem::path& relative) override;
    bool WriteText(const std::filesystem::path& relative, std::string_view text) override;
    bool AppendText(const std::filesystem::path& relative, std::string_view text) override;
    bool Exists(const std::filesystem::path& relative) override;
    bool CreateFolder(const std::filesystem::path& relative) override;
    // Also true when nothing was there; a plain file at the path is left alone and gives false.
    // DeleteFile mirrors this for folders.
    bool DeleteFolder(const std::filesystem::path& relative) override;
    bool DeleteFile(const std::filesystem::path& relative) override;
    // Bare names in sorted order, from this folder only and not its subfolders; temporary files
    // are left to ListTemporaryFiles.
    std::vector<std::string> ListFiles(const std::filesystem::path& relative) override;
    std::vector<std::string> ListFolders(const std::filesystem::path& relative) override;
    std::vector<std::string> ListTemporaryFiles(const std::filesystem::path& relative) override;
    std::optional<std::filesystem::path> SetAside(const std::filesystem::path& relative,
                                                  std::string_view reason) override;

private:
    enum class Kind { Files, Folders, TemporaryFiles };
    std::vector<std::string> List(const std::filesystem::path& relative, Kind kind) const;
    std::filesystem::path Full(const std::filesystem::path& relative) const;

    std::filesystem::path root_;
};

}  // namespace engine
