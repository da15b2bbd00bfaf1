/*
 * Holds the one document holder behind User's static operations and registers two of them by name.
 */
#include "research_client/User.h"

#include "core/ModuleRegistry.h"

namespace Orv::DataCollection::GameData {

DocumentHolder& User::holder() {
    // Built at the first call, not at program start.
    static DocumentHolder holder(DataRetriever::RetrievalInfo{});
    return holder;
}

void User::RegisterModule() {
    ModuleRegistry::Register<User>(kModuleName, "DataCollection")
        .Operation("Initialize", &User::Initialize)
        .Operation("UpdateAuthMethod", &User::UpdateAuthMethod);
}

}  // namespace Orv::DataCollection::GameData
