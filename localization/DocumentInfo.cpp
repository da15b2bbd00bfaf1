/*
 * Converts a document path and its sheet names to and from a JSON object.
 */
#include "localization/DocumentInfo.h"

#include <nlohmann/json.hpp>

namespace Orv::GoogleSheet {

void to_json(nlohmann::json& json, const DocumentInfo& info) {
    json = nlohmann::json{{"path", info.path}, {"sheetNames", info.sheetNames}};
}

void from_json(const nlohmann::json& json, DocumentInfo& info) {
    // Drops the caller's old values, so an absent key leaves its field empty.
    info = DocumentInfo{};
    if (json.contains("path")) json.at("path").get_to(info.path);
    if (json.contains("sheetNames")) json.at("sheetNames").get_to(info.sheetNames);
}

}  // namespace Orv::GoogleSheet
