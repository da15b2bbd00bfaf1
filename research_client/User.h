#pragma once
// The player's own game data document, one per game version: "<root><version>/user/json" (or
// "mturk_user" for a panel-worker login), cached in "game-user.data". Every operation first waits
// for Initialize; the sign-in service starts it by name ("Orv.DataCollection.GameData.User").
//
//     co_await User::Save("tutorialDone", true);
//     bool done = co_await User::GetBool("tutorialDone");
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "research_client/DocumentFrontEnd.h"
#include "research_client/DocumentHolder.h"

namespace Orv::DataCollection::GameData {

class User : public DocumentFrontEnd<User> {
public:
    static constexpr const char* kModuleName = "Orv.DataCollection.GameData.User";

    // Drops the document and reads it again, for a changed login kind (account or panel worker).
    static engine::Task<void> UpdateAuthMethod() { return holder().Reinitialize(); }
    static engine::Task<void> DeleteAllDocumentsIncludingCustom() {
        auto retriever = co_await holder().Ready();
        co_await retriever->DeleteAllDocumentsIncludingCustom();
    }
    // Makes Initialize and UpdateAuthMethod known by name in the module "DataCollection".
    static void RegisterModule();

private:
    friend class DocumentFrontEnd<User>;
    static DocumentHolder& holder();
};

}  // namespace Orv::DataCollection::GameData
