#pragma once
// Base of a settings asset that produces a sheet document: it names the sheets the authoring
// tools download and where the packaged document lives.
#include <string>

#include "localization/DocumentInfoCollection.h"

namespace Orv::GoogleSheet {

class SettingsWithDocumentCollection {
public:
    virtual ~SettingsWithDocumentCollection() = default;

    // The resource path of the document these settings produce.
    virtual std::string GetDocumentAssetPathInResources() const = 0;

    DocumentInfoCollection documentCollectionInfos;
};

}  // namespace Orv::GoogleSheet
