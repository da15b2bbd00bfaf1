/*
 * Converts the asset info to and from a JSON object, accepting absent keys when reading.
 */
#include "localization/DocumentAssetInfo.h"

#include <nlohmann/json.hpp>

namespace Orv::GoogleSheet {

void to_json(nlohmann::json& json, const DocumentAssetInfo& info) {
    json = nlohmann::json{
        {"parentFolder", info.parentFolder}, {"document", info.document}, {"editable", info.editable}};
}

void from_json(const nlohmann::json& json, DocumentAssetInfo& info) {
    // Starting from defaults gives an absent key its default, such as true for editable, instead
    // of the caller's old value.
    info = DocumentAssetInfo{};
    if (json.contains("parentFolder")) json.at("parentFolder").get_to(info.parentFolder);
    if (json.contains("document")) json.at("document").get_to(info.document);
    if (json.contains("editable")) json.at("editable").get_to(info.editable);
}

}  // namespace Orv::GoogleSheet
