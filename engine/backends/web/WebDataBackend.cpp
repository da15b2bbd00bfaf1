/*
 * Applies changes to the data folder in memory and mirrors them to the browser's storage. Open
 * parks its callback and asks the page to restore the stored files; the page answers through
 * velmora_web_storage_opened, which runs the callback. The overrides let FileSystemDataBackend
 * make the change first and pass it on only if that succeeded and the storage is persistent. Their
 * result does not wait for the storage: a refusal there is logged by velmora_web_storage_failed.
 */
#include "engine/backends/web/WebDataBackend.h"

#include <emscripten.h>

#include <utility>

#include "engine/backends/web/WebJs.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// There is a single slot, so a second Open before the page's answer would replace the first
// callback.
std::function<void(bool)>& PendingOpen() {
    static std::function<void(bool)> done;
    return done;
}

// Keys are relative to the data folder and use forward slashes, such as "saves/slot1.txt", without
// kRoot in front.
std::string Key(const std::filesystem::path& relative) {
    return relative.generic_string();
}

}  // namespace

void WebDataBackend::Open(const std::string& database, std::function<void(bool)> done) {
    // Stored before the request goes out, so the answer finds the callback however soon it comes.
    PendingOpen() = std::move(done);
    velmora_storage_open(database.c_str(), kRoot);
}

WebDataBackend::WebDataBackend(bool persistent) : FileSystemDataBackend(kRoot), persistent_(persistent) {}

int WebDataBackend::PendingWrites() {
    return velmora_storage_pending();
}

bool WebDataBackend::WriteText(const std::filesystem::path& relative, std::string_view text) {
    if (!FileSystemDataBackend::WriteText(relative, text)) return false;
    // The length is passed along because a string_view need not end in a zero byte.
    if (persistent_) {
        // Parent folders are implied by the file's key; they come back when it is restored.
        velmora_storage_put_file(Key(relative).c_str(), text.data(), static_cast<int>(text.size()));
    }
    return true;
}

bool WebDataBackend::AppendText(const std::filesystem::path& relative, std::string_view text) {
    if (!FileSystemDataBackend::AppendText(relative, text)) return false;
    // Appending 2 bytes to a 3-byte file sends all 5, so the cost of an append grows with the
    // file.
    if (persistent_) {
        // IndexedDB keeps whole files: the file as it is now replaces the stored one.
        const auto whole = FileSystemDataBackend::ReadText(relative);
        if (!whole) return false;
        velmora_storage_put_file(Key(relative).c_str(), whole->data(), static_cast<int>(whole->size()));
    }
    return true;
}

bool WebDataBackend::CreateFolder(const std::filesystem::path& relative) {
    if (!FileSystemDataBackend::CreateFolder(relative)) return false;
    // An empty path means the data folder itself, which gets no entry of its own.
    if (persistent_ && !relative.empty()) velmora_storage_put_folder(Key(relative).c_str());
    return true;
}

bool WebDataBackend::DeleteFolder(const std::filesystem::path& relative) {
    if (!FileSystemDataBackend::DeleteFolder(relative)) return false;
    // The 1 marks the key as a folder; DeleteFile passes 0.
    if (persistent_) velmora_storage_delete(Key(relative).c_str(), 1);
    return true;
}

bool WebDataBackend::DeleteFile(const std::filesystem::path& relative) {
    if (!FileSystemDataBackend::DeleteFile(relative)) return false;
    if (persistent_) velmora_storage_delete(Key(relative).c_str(), 0);
    return true;
}

std::optional<std::filesystem::path> WebDataBackend::SetAside(const std::filesystem::path& relative,
                                                              std::string_view reason) {
    // The path returned is relative to the data folder, as ReadText and Key expect it.
    auto moved = FileSystemDataBackend::SetAside(relative, reason);
    if (!moved || !persistent_) return moved;
    // The copy first: if the tab dies between the two, the text is kept twice, never lost.
    if (auto text = FileSystemDataBackend::ReadText(*moved))
        velmora_storage_put_file(Key(*moved).c_str(), text->data(), static_cast<int>(text->size()));
    velmora_storage_delete(Key(relative).c_str(), 0);
    return moved;
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_web_storage_opened(int ok, int files, const char* message) {
    // The slot is emptied before the callback runs, so the callback fires once and may itself call
    // Open. The explicit nullptr is needed because a moved-from std::function has no specified
    // content.
    auto done = std::move(engine::PendingOpen());
    engine::PendingOpen() = nullptr;
    if (ok)
        engine::Log::Info("Data folder restored from the browser storage (" + std::to_string(files) +
                          " files)");
    else
        engine::Log::Warning(std::string("The browser storage cannot be used (") + message +
                             "): data is kept for this session only");
    if (done) {
        // The callback may go on to start the whole game. Its exceptions are caught here because
        // the caller is the page, which cannot handle them.
        try {
            done(ok != 0);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Start-up failed: ") + e.what());
        }
    }
}

EMSCRIPTEN_KEEPALIVE void velmora_web_storage_failed(const char* path, const char* message) {
    // The change is still present in memory, so the session goes on with it.
    engine::Log::Error(std::string("The browser did not store the change to \"") + path + "\": " + message);
}
}
