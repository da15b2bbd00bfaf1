#pragma once
// The cached settings asset of one type: SettingsType is both the description (AssetInfo) and the
// loaded asset, so it shares its cache with AssetLoader<SettingsType, SettingsType>.
#include "core/AssetLoader.h"

namespace Orv {

template <class SettingsType>
class SettingsLoader : public AssetLoader<SettingsType, SettingsType> {};

}  // namespace Orv
