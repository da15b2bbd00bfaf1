#pragma once
// Where the authoring tools put a document they build from downloaded sheets.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Orv::GoogleSheet {

class DocumentAssetInfo {
public:
    std::string parentFolder;
    // The document, named by its resource path ("Orv/localization"): packaged assets are found by
    // path, so that is how settings refer to them.
    std::string document;
    bool editable = true;

    bool operator==(const DocumentAssetInfo&) const = default;
};

void to_json(nlohmann::json& json, const DocumentAssetInfo& info);
void from_json(const nlohmann::json& json, DocumentAssetInfo& info);

}  // namespace Orv::GoogleSheet
