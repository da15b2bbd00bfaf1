#pragma once
// Which spreadsheet document to read and which of its sheets a settings asset wants.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Orv::GoogleSheet {

class DocumentInfo {
public:
    std::string path;
    std::vector<std::string> sheetNames;

    bool operator==(const DocumentInfo&) const = default;
};

void to_json(nlohmann::json& json, const DocumentInfo& info);
void from_json(const nlohmann::json& json, DocumentInfo& info);

}  // namespace Orv::GoogleSheet
