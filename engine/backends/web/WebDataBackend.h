#pragma once
// The persistent data folder in the browser: files in Emscripten's in-memory file system under
// Root(), mirrored to IndexedDB. Open() copies the stored folder into memory before the game
// starts; afterwards every write, folder and delete is handed to IndexedDB at once, as its own
// durable transaction, in order. A write that returned true is therefore on its way to disk
// before the frame ends, and is on disk a few milliseconds later unless the tab dies first.
//
// Without IndexedDB (private windows of some browsers, storage switched off) the folder lives
// in memory for the session; Open() reports that and the game goes on.
#include <functional>
#include <string>

#include "engine/platform/FileSystemDataBackend.h"

namespace engine {

class WebDataBackend : public FileSystemDataBackend {
public:
    static constexpr const char* kRoot = "/velmora-data";

    // Reads the database `database` into Root() and then calls `done(persistent)` from the page's
    // event loop. One open at a time.
    static void Open(const std::string& database, std::function<void(bool persistent)> done);

    explicit WebDataBackend(bool persistent);

    bool WriteText(const std::filesystem::path& relative, std::string_view text) override;
    bool AppendText(const std::filesystem::path& relative, std::string_view text) override;
    bool CreateFolder(const std::filesystem::path& relative) override;
    bool DeleteFolder(const std::filesystem::path& relative) override;
    bool DeleteFile(const std::filesystem::path& relative) override;
    std::optional<std::filesystem::path> SetAside(const std::filesystem::path& relative,
                                                  std::string_view reason) override;

    bool persistent() const { return persistent_; }
    // Changes handed to IndexedDB that it has not yet confirmed.
    static int PendingWrites();

private:
    bool persistent_;
};

}  // namespace engine
