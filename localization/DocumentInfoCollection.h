#pragma once
// The spreadsheet documents and sheets a settings asset wants, and how the authoring tools pack
// the downloaded sheets into documents.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "localization/DocumentAssetInfo.h"
#include "localization/DocumentInfo.h"

namespace Orv::GoogleSheet {

class DocumentInfoCollection {
public:
    enum class OutputType {
        ConcatenateAllIntoOneSheet = 0,
        GatherAllSheetsIntoOneDocument = 1,
        OneOutputForEachDocument = 2,
    };

    static const char* ToString(OutputType type);
    static std::optional<OutputType> OutputTypeFromString(std::string_view name);

    std::vector<DocumentInfo> documentInfos;
    DocumentAssetInfo globalAssetInfo;
    std::vector<DocumentAssetInfo> assetInfoList;
    OutputType outputType = OutputType::OneOutputForEachDocument;

    bool operator==(const DocumentInfoCollection&) const = default;
};

void to_json(nlohmann::json& json, const DocumentInfoCollection& collection);
// `outputType` is read by name or by number; an unknown one throws std::runtime_error.
void from_json(const nlohmann::json& json, DocumentInfoCollection& collection);

}  // namespace Orv::GoogleSheet
