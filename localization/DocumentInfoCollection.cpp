/*
 * Converts the collection to and from JSON, relying on the conversions of the document and asset
 * infos nested in it. The output type is written as its name, and reading accepts either that name
 * or the enum's number. Name lookup compares against the same function that writes the names, so
 * both directions share one spelling.
 */
#include "localization/DocumentInfoCollection.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Orv::GoogleSheet {

namespace {
using OutputType = DocumentInfoCollection::OutputType;
// Name lookup walks this list: an enumerator missing here could be written but not read back by
// name.
constexpr OutputType kOutputTypes[] = {OutputType::ConcatenateAllIntoOneSheet,
                                       OutputType::GatherAllSheetsIntoOneDocument,
                                       OutputType::OneOutputForEachDocument};
}  // namespace

const char* DocumentInfoCollection::ToString(OutputType type) {
    switch (type) {
        case OutputType::ConcatenateAllIntoOneSheet:
            return "ConcatenateAllIntoOneSheet";
        case OutputType::GatherAllSheetsIntoOneDocument:
            return "GatherAllSheetsIntoOneDocument";
        case OutputType::OneOutputForEachDocument:
            return "OneOutputForEachDocument";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "OneOutputForEachDocument";
}

std::optional<OutputType> DocumentInfoCollection::OutputTypeFromString(std::string_view name) {
    for (OutputType type : kOutputTypes)
        if (name == ToString(type)) return type;
    return std::nullopt;
}

void to_json(nlohmann::json& json, const DocumentInfoCollection& collection) {
    json = nlohmann::json{{"documentInfos", collection.documentInfos},
                          {"globalAssetInfo", collection.globalAssetInfo},
                          {"assetInfoList", collection.assetInfoList},
                          {"outputType", DocumentInfoCollection::ToString(collection.outputType)}};
}

void from_json(const nlohmann::json& json, DocumentInfoCollection& collection) {
    collection = DocumentInfoCollection{};
    if (json.contains("documentInfos")) json.at("documentInfos").get_to(collection.documentInfos);
    if (json.contains("globalAssetInfo")) json.at("globalAssetInfo").get_to(collection.globalAssetInfo);
    if (json.contains("assetInfoList")) json.at("assetInfoList").get_to(collection.assetInfoList);
    if (json.contains("outputType")) {
        const auto& value = json.at("outputType");
        std::optional<OutputType> type;
        if (value.is_string()) {
            type = DocumentInfoCollection::OutputTypeFromString(value.get<std::string>());
        } else if (value.is_number_integer()) {
            int number = value.get<int>();
            // The range is checked before the cast: 1 gives GatherAllSheetsIntoOneDocument, while
            // 3 leaves the type empty.
            if (number >= 0 && number <= 2) type = static_cast<OutputType>(number);
        }
        // A value that is neither a string nor an integer, such as null or 1.5, also ends here.
        if (!type) throw std::runtime_error("unknown outputType " + value.dump());
        collection.outputType = *type;
    }
}

}  // namespace Orv::GoogleSheet
