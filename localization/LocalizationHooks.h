#pragma once
// What the localization service needs from the platform, as replaceable functions: packaged
// resources and the stored settings. Defaults() gives the running game's: engine::Resources and
// engine::KeyValueStore::Default(). Tests and tools put their own in with Localization::SetHooks.
#include <functional>
#include <optional>
#include <string>

namespace Orv {

struct LocalizationHooks {
    // The text of a packaged resource, by its file path under the resources folder, extension
    // included ("Orv/localization.csv"); nothing when there is no such resource.
    std::function<std::optional<std::string>(const std::string& path)> readResource;
    // The integer stored under a key, or nothing.
    std::function<std::optional<int>(const std::string& key)> readStoredInt;
    // Stores an integer under a key and writes the stored settings to disk at once.
    std::function<void(const std::string& key, int value)> storeIntAndSave;

    static LocalizationHooks Defaults();
};

}  // namespace Orv
