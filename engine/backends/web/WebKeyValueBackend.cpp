/*
 * Stores the settings text as one localStorage item through two small helpers. Get and Set wrap
 * the page's C calls: Get takes over and frees the returned memory, and Set turns a refusal into
 * an error text. Load and Save work on key_ directly, while SetAside copies an unreadable text to
 * a stamped key before resetting the original.
 */
#include "engine/backends/web/WebKeyValueBackend.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/backends/web/WebJs.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

std::optional<std::string> Get(const std::string& key) {
    char* value = velmora_local_get(key.c_str());
    // Null means there is no such item, which stays distinct from an item holding empty text. The
    // text is copied before its buffer is freed.
    if (!value) return std::nullopt;
    std::string text(value);
    std::free(value);
    return text;
}

bool Set(const std::string& key, const std::string& value, std::string& error) {
    // The page writes its reason into this buffer and is told its size. It starts zeroed, so an
    // unwritten reason reads as empty text.
    char message[256] = {};
    if (velmora_local_set(key.c_str(), value.c_str(), message, sizeof message)) return true;
    error = message;
    return false;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 16 characters and a terminator, so it fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

WebKeyValueBackend::WebKeyValueBackend(std::string key) : key_(std::move(key)) {}

bool WebKeyValueBackend::Available() {
    return velmora_local_available() != 0;
}

std::optional<std::string> WebKeyValueBackend::Load() {
    return Get(key_);
}

bool WebKeyValueBackend::Save(std::string_view text) {
    std::string error;
    // The view is copied into a string because the page needs zero-terminated text.
    if (Set(key_, std::string(text), error)) return true;
    Log::Error("Cannot save the settings to " + Describe() + ": " + error);
    return false;
}

void WebKeyValueBackend::SetAside(std::string_view reason) {
    auto text = Get(key_);
    if (!text) return;
    std::string aside = key_ + ".corrupt-" + UtcStamp();
    std::string error;
    if (!Set(aside, *text, error)) {
        // Keep the unreadable text where it is rather than lose it: the next Save overwrites it
        // only if the player changes a setting.
        Log::Error("Cannot set aside the unreadable settings in " + Describe() + " (" + std::string(reason) +
                   "): " + error);
        return;
    }
    // Reached only once the copy is stored. The key then holds an empty JSON object, so the next
    // Load finds readable text.
    Set(key_, "{}", error);
    Log::Warning("Set aside the unreadable settings in " + Describe() + " as \"" + aside +
                 "\": " + std::string(reason));
}

}  // namespace engine
