#pragma once
// Where the translation document is packaged and what to say when it is missing.
#include <string>

#include "core/AssetInfo.h"

namespace Orv {

class LocalizationAssetInfo : public AssetInfo {
public:
    std::string GetAssetDir() const override { return "resources/Orv/localization.csv"; }
    std::string GetResourceDir() const override { return "Orv/localization"; }
    std::string GetResourceLoadErrorMessage() const override {
        return "Failed to load localization asset file. You need to download the localization sheets before "
               "running the game.";
    }
};

}  // namespace Orv
