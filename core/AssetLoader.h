#pragma once
// One cached copy per asset type for the whole process, loaded from the packaged resources at the
// first Get(). AssetInfoType says where the asset is packaged (a throw-away instance is asked);
// AssetType is what is loaded (see AssetFormat). A missing asset raises a std::runtime_error with
// the asset's own message; a malformed one raises the engine::JsonError that names the resource.
//
// The copy is the process's own: changing it at run time never touches the packaged file.
// Main thread only, like everything that reads settings.
#include <optional>
#include <stdexcept>
#include <string>

#include "core/AssetFormat.h"
#include "core/AssetInfo.h"
#include "engine/platform/Resources.h"

namespace Orv {

template <class AssetInfoType, class AssetType>
class AssetLoader {
public:
    static AssetType& Get() {
        auto& cache = Cache();
        if (cache) return *cache;
        const AssetInfoType info{};
        const AssetInfo& described = info;
        const std::string resourcePath = described.GetResourceDir();
        auto text = engine::Resources::ReadText(resourcePath);
        if (!text) throw std::runtime_error(described.GetResourceLoadErrorMessage());
        cache.emplace(AssetFormat<AssetType>::Read(*text, resourcePath));
        return *cache;
    }

    static bool IsLoaded() { return Cache().has_value(); }

    // Drops the cached copy so that the next Get() loads again (tests, a fresh world).
    static void Reset() { Cache().reset(); }

private:
    static std::optional<AssetType>& Cache() {
        static std::optional<AssetType> cache;
        return cache;
    }
};

}  // namespace Orv
