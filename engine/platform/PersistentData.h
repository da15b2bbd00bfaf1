#pragma once
// The persistent data folder: files that survive restarts (the research client's unsent items,
// document caches, the device id). Callers give paths relative to the folder, often built from
// user ids; a path that is absolute or contains ".." is rejected and logged.
//
// Desktop folder: $VELMORA_DATA_DIR, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DurableWriter.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PersistentDataBackend.h"

namespace engine {

class PersistentData {
public:
    static std::filesystem::path DataPath();
    // Tests point the folder at a temporary one; an empty path goes back to the default.
    static void SetDataPath(const std::filesystem::path& path);
    // The browser backend plugs in here; nullptr goes back to the default.
    static void SetBackend(std::unique_ptr<PersistentDataBackend> backend);
    // The folder from the environment, as described above.
    static std::filesystem::path DefaultDataPath();

    // DataPath() / relative, or nullopt (logged) when the path would leave the folder.
    static std::optional<std::filesystem::path> FullPath(std::string_view relative);

    static std::optional<std::string> ReadText(std::string_view relative);
    // Atomic (temporary file + rename); creates missing folders.
    static bool WriteText(std::string_view relative, std::string_view text);
    // As above, but a failure is described in *error instead of the log (for callers that retry
    // and log a lasting failure once).
    static bool WriteText(std::string_view relative, std::string_view text, std::string* error);
    // Appends to a file that exists and syncs it; not atomic (see AtomicFile::Append). Failures
    // are described in *error instead of the log.
    static bool AppendText(std::string_view relative, std::string_view text, std::string* error);
    // WriteText and AppendText done by the durable writer (DurableWriter::Shared), off the main
    // thread: the ticket whose result says how it went, or nothing when the writer's queue is
    // full (nothing was written; try again later). A path outside the folder is a job that fails.
    // With a chain: not attempted once an earlier write of the chain failed (see DurableWriter).
    // `prepare`, when given, finishes the text on the writer's thread first (a caller's framing,
    // such as a checksum, costs the frame nothing).
    using Prepare = std::function<void(std::string& text)>;
    static std::optional<DurableWriter::Ticket> WriteTextInBackground(std::string_view relative,
                                                                      std::string text,
                                                                      DurableWriter::Chain chain = nullptr,
                                                                      Prepare prepare = nullptr);
    static std::optional<DurableWriter::Ticket> AppendTextInBackground(std::string_view relative,
                                                                       std::string text,
                                                                       DurableWriter::Chain chain = nullptr,
                                                                       Prepare prepare = nullptr);
    // "" is the data folder itself for Exists, CreateFolder and ListFiles.
    static bool Exists(std::string_view relative);
    static bool CreateFolder(std::string_view relative);
    // Recursive. The data folder itself cannot be deleted this way.
    static bool DeleteFolder(std::string_view relative);
    static bool DeleteFile(std::string_view relative);
    static std::vector<std::string> ListFiles(std::string_view relative);
    static std::vector<std::string> ListFolders(std::string_view relative);
    // Temporary files of atomic writes that were never renamed (see AtomicFile).
    static std::vector<std::string> ListTemporaryFiles(std::string_view relative);
    // See FolderLock; Failed as well for a path outside the folder.
    static FolderLock::Outcome TryLockFolder(std::string_view relative, FolderLock& lock, bool create = true,
                                             std::string* error = nullptr);
    // For a file the caller cannot parse: renamed to "<name>.corrupt-<timestamp>" and logged.
    static std::optional<std::string> SetAside(std::string_view relative, std::string_view reason);
};

}  // namespace engine
