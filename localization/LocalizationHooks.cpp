/*
 * Connects the localization service to the engine's packaged resources and stored settings. The
 * stored integer comes back as an optional, so "nothing stored" stays distinct from 0, which is
 * Danish.
 */
#include "localization/LocalizationHooks.h"

#include <climits>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace Orv {

LocalizationHooks LocalizationHooks::Defaults() {
    LocalizationHooks hooks;
    hooks.readResource = [](const std::string& path) { return engine::Resources::ReadText(path); };
    hooks.readStoredInt = [](const std::string& key) -> std::optional<int> {
        auto& store = engine::KeyValueStore::Default();
        if (!store.HasKey(key)) return std::nullopt;
        // A value of another type answers the sentinel: treat it as nothing stored.
        const int value = store.GetInt(key, INT_MIN);
        // The language numbers 0 to 9 cannot collide with this sentinel.
        if (value == INT_MIN) return std::nullopt;
        return value;
    };
    hooks.storeIntAndSave = [](const std::string& key, int value) {
        auto& store = engine::KeyValueStore::Default();
        store.SetInt(key, value);
        // A failed save is only logged, so the caller carries on with the new language.
        if (!store.Save())
            engine::Log::Warning(
                "Localization: the chosen language could not be saved yet; it is kept in memory "
                "and saved with the next write");
    };
    return hooks;
}

}  // namespace Orv
