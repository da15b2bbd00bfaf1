/*
 * Turns the text paths of callers into checked relative ones and hands each operation to the
 * current backend, which does the storage work. A path that fails the check ends the call with
 * that operation's failure value, so a backend only receives paths the parser accepted. One
 * backend serves the whole process: it is made on first use and can be replaced at run time.
 * Background writes take the same route, but carry the checked path and the backend into a job for
 * the durable writer.
 */
#include "engine/platform/PersistentData.h"

#include <cstdlib>
#include <utility>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileSystemDataBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/RelativePath.h"

namespace engine {
namespace {

// Shared: a write on the durable writer's thread keeps the backend it began with.
std::shared_ptr<PersistentDataBackend>& Backend() {
    static std::shared_ptr<PersistentDataBackend> backend;
    // Also runs on the first call after a reset to null, which is how SetBackend(nullptr) gets
    // back to the default folder, with the environment read afresh.
    if (!backend) backend = std::make_shared<FileSystemDataBackend>(PersistentData::DefaultDataPath());
    return backend;
}

// `allowRoot` decides whether an empty text, the data folder itself, passes. Operations on a
// single file, and DeleteFolder, pass false.
std::optional<std::filesystem::path> Check(std::string_view relative, std::string_view operation,
                                           bool allowRoot) {
    auto path = RelativePath::Parse(relative, allowRoot);
    if (!path)
        Log::Error("PersistentData." + std::string(operation) + ": rejected the path \"" +
                   std::string(relative) + "\": it must be a relative path inside the data folder");
    return path;
}

// An unset variable and one set to nothing both come back as "", so callers need only one test.
std::string NonEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::optional<DurableWriter::Ticket> InBackground(std::string_view relative, std::string text, bool append,
                                                  DurableWriter::Chain chain,
                                                  PersistentData::Prepare prepare) {
    // A rejected path is still submitted as a job: its failure then arrives through the ticket and
    // takes its turn in the chain.
    auto path = Check(relative, append ? "AppendTextInBackground" : "WriteTextInBackground", false);
    // Taken when the job is queued, not when it runs, so a SetBackend in between leaves this write
    // with the backend it was meant for.
    std::shared_ptr<PersistentDataBackend> backend = Backend();
    return DurableWriter::Shared().Submit([backend, path = std::move(path), text = std::move(text), append,
                                           chain, prepare = std::move(prepare)](std::string* error) mutable {
        // The flag is read when the job runs, so it also sees failures that came after queueing.
        // If the second of three chained appends fails, the third stops here without touching the
        // file.
        if (chain && chain->load()) {
            *error = "an earlier write of " + (path ? path->generic_string() : std::string("the file")) +
                     " failed";
            return false;
        }
        bool ok = false;
        if (path) {
            // Changes the job's own copy of the text, which is why the lambda is mutable. It must
            // come before the backend call, which stores the result.
            if (prepare) prepare(text);
            AtomicFile::ErrorCapture capture;
            ok = append ? backend->AppendText(*path, text) : backend->WriteText(*path, text);
            if (!ok)
                *error = capture.text().empty()
                             ? std::string(append ? "the append failed" : "the write failed")
                             : capture.text();
        } else {
            *error = "the path leaves the data folder";
        }
        // Reached for a rejected path too, so that stops the later writes of the chain just as a
        // failed write does.
        if (!ok && chain) chain->store(true);
        return ok;
    });
}

}  // namespace

std::filesystem::path PersistentData::DefaultDataPath() {
    // Used exactly as given: no "velmora" is added, and a relative folder is accepted.
    if (auto dir = NonEmpty("VELMORA_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (auto xdg = NonEmpty("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "velmora";
    // Also the fallback for a relative XDG_DATA_HOME: with "data" there and HOME at /home/u, the
    // result is /home/u/.local/share/velmora.
    if (auto home = NonEmpty("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "velmora";
    // Relative, so the folder then depends on the working directory of the process.
    return std::filesystem::path(".velmora");
}

std::filesystem::path PersistentData::DataPath() {
    return Backend()->Root();
}

void PersistentData::SetDataPath(const std::filesystem::path& path) {
    Backend() = std::make_shared<FileSystemDataBackend>(path.empty() ? DefaultDataPath() : path);
}

// Takes ownership. The old backend is destroyed once no queued write holds it any more.
void PersistentData::SetBackend(std::unique_ptr<PersistentDataBackend> backend) {
    Backend() = std::move(backend);
}

std::optional<std::filesystem::path> PersistentData::FullPath(std::string_view relative) {
    auto path = Check(relative, "FullPath", true);
    if (!path) return std::nullopt;
    // Joining an empty path would leave a trailing separator, so the root is returned as it is.
    return path->empty() ? DataPath() : DataPath() / *path;
}

std::optional<std::string> PersistentData::ReadText(std::string_view relative) {
    auto path = Check(relative, "ReadText", false);
    return path ? Backend()->ReadText(*path) : std::nullopt;
}

bool PersistentData::WriteText(std::string_view relative, std::string_view text) {
    auto path = Check(relative, "WriteText", false);
    return path && Backend()->WriteText(*path, text);
}

bool PersistentData::WriteText(std::string_view relative, std::string_view text, std::string* error) {
    // Must be open before the write starts, since it collects the messages the write produces.
    AtomicFile::ErrorCapture capture;
    const bool ok = WriteText(relative, text);
    // `*error` is changed only on failure; after a success it keeps what the caller had in it.
    if (!ok && error) *error = capture.text().empty() ? std::string("the write failed") : capture.text();
    return ok;
}

bool PersistentData::AppendText(std::string_view relative, std::string_view text, std::string* error) {
    AtomicFile::ErrorCapture capture;
    auto path = Check(relative, "AppendText", false);
    const bool ok = path && Backend()->AppendText(*path, text);
    if (!ok && error) *error = capture.text().empty() ? std::string("the append failed") : capture.text();
    return ok;
}

std::optional<DurableWriter::Ticket> PersistentData::WriteTextInBackground(std::string_view relative,
                                                                           std::string text,
                                                                           DurableWriter::Chain chain,
                                                                           Prepare prepare) {
    return InBackground(relative, std::move(text), false, std::move(chain), std::move(prepare));
}

std::optional<DurableWriter::Ticket> PersistentData::AppendTextInBackground(std::string_view relative,
                                                                            std::string text,
                                                                            DurableWriter::Chain chain,
                                                                            Prepare prepare) {
    return InBackground(relative, std::move(text), true, std::move(chain), std::move(prepare));
}

bool PersistentData::Exists(std::string_view relative) {
    auto path = Check(relative, "Exists", true);
    return path && Backend()->Exists(*path);
}

bool PersistentData::CreateFolder(std::string_view relative) {
    auto path = Check(relative, "CreateFolder", true);
    return path && Backend()->CreateFolder(*path);
}

bool PersistentData::DeleteFolder(std::string_view relative) {
    // Refusing the empty path here is what keeps a recursive delete away from the data folder
    // itself.
    auto path = Check(relative, "DeleteFolder", false);
    return path && Backend()->DeleteFolder(*path);
}

bool PersistentData::DeleteFile(std::string_view relative) {
    auto path = Check(relative, "DeleteFile", false);
    return path && Backend()->DeleteFile(*path);
}

std::vector<std::string> PersistentData::ListFiles(std::string_view relative) {
    auto path = Check(relative, "ListFiles", true);
    // A rejected path gives an empty list, so the result alone does not tell it from a folder
    // without files.
    return path ? Backend()->ListFiles(*path) : std::vector<std::string>{};
}

std::vector<std::string> PersistentData::ListFolders(std::string_view relative) {
    auto path = Check(relative, "ListFolders", true);
    return path ? Backend()->ListFolders(*path) : std::vector<std::string>{};
}

std::vector<std::string> PersistentData::ListTemporaryFiles(std::string_view relative) {
    auto path = Check(relative, "ListTemporaryFiles", true);
    return path ? Backend()->ListTemporaryFiles(*path) : std::vector<std::string>{};
}

FolderLock::Outcome PersistentData::TryLockFolder(std::string_view relative, FolderLock& lock, bool create,
                                                  std::string* error) {
    // FullPath accepts "", so the data folder itself can be locked. The lock works on the real
    // path under Root(), not through a backend operation.
    auto path = FullPath(relative);
    if (!path) {
        if (error) *error = "the path leaves the data folder";
        return FolderLock::Outcome::Failed;
    }
    return FolderLock::TryAcquire(*path, lock, create, error);
}

std::optional<std::string> PersistentData::SetAside(std::string_view relative, std::string_view reason) {
    auto path = Check(relative, "SetAside", false);
    if (!path) return std::nullopt;
    auto moved = Backend()->SetAside(*path, reason);
    if (!moved) return std::nullopt;
    // Forward slashes, so the answer has the same form as the relative paths callers pass in.
    return moved->generic_string();
}

}  // namespace engine
