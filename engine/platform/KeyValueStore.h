#pragma once
// The per-player settings store: typed values under text keys that survive restarts. Changes
// stay in memory until Save (the default store also saves when the application quits or the
// page unloads). Reading a key as another type than it was written answers the default.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/KeyValueBackend.h"

namespace engine {

class KeyValueStore {
public:
    // Loads at once. Unparseable stored settings are set aside and logged; the store starts empty.
    explicit KeyValueStore(std::unique_ptr<KeyValueBackend> backend);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The process-wide store. Desktop: the file DefaultFile(); elsewhere memory until a backend
    // is plugged in with SetDefaultBackend.
    static KeyValueStore& Default();
    // Swaps the default store's backend and reloads from it; unsaved changes are dropped.
    // nullptr: the platform's own backend at the current data folder (tests call this after
    // PersistentData::SetDataPath).
    static void SetDefaultBackend(std::unique_ptr<KeyValueBackend> backend);
    // <data folder>/settings.json
    static std::filesystem::path DefaultFile();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    // A value that JSON cannot hold (NaN, infinity) is refused with a warning.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes everything if anything changed since the last save. False when the write failed;
    // the values stay in memory and the next Save tries again.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }

    // Replaces the backend and reloads from it, dropping unsaved changes.
    void Reload(std::unique_ptr<KeyValueBackend> backend);

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    std::string Serialize() const;

    std::unique_ptr<KeyValueBackend> backend_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
