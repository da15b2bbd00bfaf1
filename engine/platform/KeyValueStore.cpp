/*
 * Keeps settings in the map values_ and exchanges them with a backend as one JSON text. Load fills
 * the map when a store is built or reloaded, getters and setters work on the map alone, and Save
 * turns the whole map back into text. The dirty_ flag links the two: changes raise it, and Load
 * and a successful Save lower it. Default() owns the shared store and ties its saving to the
 * application's quit and page-unload events.
 */
#include "engine/platform/KeyValueStore.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileKeyValueBackend.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/platform/PersistentData.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueBackend> PlatformBackend() {
#ifdef __EMSCRIPTEN__
    // The browser backend plugs in its localStorage store at start-up.
    return std::make_unique<MemoryKeyValueBackend>();
#else
    return std::make_unique<FileKeyValueBackend>(KeyValueStore::DefaultFile());
#endif
}

// The shortest decimal that reads back as the same float, so the file says 0.1, not
// 0.100000001490116.
double FileNumber(float value) {
    char text[32];
    // Nine significant digits are enough to identify a finite float, so the loop ends with a
    // match. For 16777216, six digits give 16777200 and seven give 16777220; eight are exact.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return std::strtod(text, nullptr);
}

}  // namespace

KeyValueStore::KeyValueStore(std::unique_ptr<KeyValueBackend> backend) : backend_(std::move(backend)) {
    Load();
}

// Does not save: changes made since the last Save are lost with the store.
KeyValueStore::~KeyValueStore() = default;

KeyValueStore& KeyValueStore::Default() {
    static KeyValueStore instance(PlatformBackend());
    // Runs once, after instance exists, so the handlers are registered a single time however often
    // Default() is called.
    static const bool subscribed = [] {
        // A failed save is logged by the backend; nothing more can be done while closing.
        Application::OnQuit([] { instance.Save(); });
        Application::OnPageUnload([] { instance.Save(); });
        return true;
    }();
    (void)subscribed;
    return instance;
}

void KeyValueStore::SetDefaultBackend(std::unique_ptr<KeyValueBackend> backend) {
    // On a first call, Default() still builds the store on the platform backend and loads from it
    // before Reload replaces both.
    Default().Reload(backend ? std::move(backend) : PlatformBackend());
}

std::filesystem::path KeyValueStore::DefaultFile() {
    return PersistentData::DataPath() / "settings.json";
}

void KeyValueStore::Reload(std::unique_ptr<KeyValueBackend> backend) {
    backend_ = std::move(backend);
    Load();
}

void KeyValueStore::Load() {
    // Cleared first, so every early return below leaves an empty store with nothing to save.
    values_.clear();
    dirty_ = false;
    auto text = backend_->Load();
    if (!text) return;
    json document;
    try {
        document = ParseJson(*text, backend_->Describe());
    } catch (const JsonError& e) {
        // Only the position: the text may hold a session, which must not reach the log.
        backend_->SetAside("invalid JSON at line " + std::to_string(e.Line()) + ", column " +
                           std::to_string(e.Column()));
        return;
    }
    if (!document.is_object()) {
        backend_->SetAside("the settings are not a JSON object");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            // Unsigned values are compared as 64-bit unsigned: 18446744073709551615 read as signed
            // would be -1 and seem to fit. 3000000000 exceeds 2147483647, so it falls through to
            // the warning.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                values_.emplace(key, value.get<int>());
                continue;
            }
        } else if (value.is_number_float()) {
            values_.emplace(key, static_cast<float>(value.get<double>()));
            continue;
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
            continue;
        }
        // Booleans, null, arrays, objects and out-of-range integers end up here. They are not in
        // values_, so the next save that writes leaves them out of the stored text.
        Log::Warning("Ignoring the setting \"" + key + "\" in " + backend_->Describe() +
                     ": not an int, float or string");
    }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    // Replaces a value of any type, so a key can turn from string to int. Setting the same value
    // again still counts as a change.
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Not storing the setting \"" + std::string(key) + "\": " + std::to_string(value) +
                     " is not a finite number");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a missing key is no change, so it does not cause a write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

std::string KeyValueStore::Serialize() const {
    // Starts as an object so that a store without keys still writes what Load accepts.
    json document = json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            document[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            document[key] = FileNumber(*f);
        else
            document[key] = std::get<std::string>(value);
    }
    return WriteJson(document, JsonStyle::Pretty) + "\n";
}

bool KeyValueStore::Save() {
    if (!dirty_) return true;
    if (!backend_->Save(Serialize())) return false;
    // Lowered only after the backend reports success; otherwise the next Save would skip the
    // retry.
    dirty_ = false;
    return true;
}

}  // namespace engine
