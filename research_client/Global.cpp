#include "research_client/Global.h"

#include "core/ModuleRegistry.h"

namespace Orv::DataCollection::GameData {

DocumentHolder& Global::holder() {
    static DocumentHolder holder(
        DataRetriever::RetrievalInfo{std::nullopt, true, DataRetriever::AuthType::WordPress});
    return holder;
}

void Global::RegisterModule() {
    ModuleRegistry::Register<Global>(kModuleName, "DataCollection")
        .Operation("Initialize", &Global::Initialize);
}

}  // namespace Orv::DataCollection::GameData
