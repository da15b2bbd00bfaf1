#pragma once
// What a settings asset (or the plain description of one) tells its loader: where the authoring
// tools keep it, where it is packaged, and what to say when it is missing.
#include <string>

namespace Orv {

class AssetInfo {
public:
    virtual ~AssetInfo() = default;
    virtual std::string GetAssetDir() const = 0;
    virtual std::string GetResourceDir() const = 0;
    virtual std::string GetResourceLoadErrorMessage() const = 0;
};

}  // namespace Orv
