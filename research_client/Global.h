#pragma once
// The document all players of a game version share: "<root><version>/global/json", cached in
// "game-global.data". Every operation first waits for Initialize; the sign-in service starts it by
// name ("Orv.DataCollection.GameData.Global") before the player's own document.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "research_client/DocumentFrontEnd.h"
#include "research_client/DocumentHolder.h"

namespace Orv::DataCollection::GameData {

class Global : public DocumentFrontEnd<Global> {
public:
    static constexpr const char* kModuleName = "Orv.DataCollection.GameData.Global";

    // Makes Initialize known by name in the module "DataCollection".
    static void RegisterModule();

private:
    friend class DocumentFrontEnd<Global>;
    static DocumentHolder& holder();
};

}  // namespace Orv::DataCollection::GameData
