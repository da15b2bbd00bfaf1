/*
 * Holds the settings text in a string, counts saves, and keeps set-aside text apart.
 */
#include "engine/platform/MemoryKeyValueBackend.h"

#include "engine/platform/Log.h"

namespace engine {

bool MemoryKeyValueBackend::Save(std::string_view text) {
    stored_ = std::string(text);
    ++saves_;
    return true;
}

void MemoryKeyValueBackend::SetAside(std::string_view reason) {
    setAside_ = std::move(stored_);
    // A moved-from optional still holds a value, so without this Load would not report an empty
    // store.
    stored_.reset();
    Log::Warning("Set aside the unreadable settings in memory: " + std::string(reason));
}

}  // namespace engine
