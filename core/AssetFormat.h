#pragma once
// How a packaged resource's text becomes an asset. JSON assets are read through their from_json;
// a std::string asset is the resource's text as it stands (CSV tables, plain text).
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Orv {

template <class Asset>
struct AssetFormat {
    static Asset Read(const std::string& text, std::string_view resourcePath) {
        auto document = engine::ParseJson(text, resourcePath);
        try {
            return document.template get<Asset>();
        } catch (const engine::JsonError& e) {
            // Member readers do not know the document; name it here.
            throw engine::JsonError(std::string(resourcePath), e.Document().empty() ? e.Detail() : e.what());
        } catch (const nlohmann::json::exception& e) {
            throw engine::JsonError(std::string(resourcePath), e.what());
        }
    }
};

template <>
struct AssetFormat<std::string> {
    static std::string Read(const std::string& text, std::string_view) { return text; }
};

}  // namespace Orv
