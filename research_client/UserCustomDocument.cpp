#include "research_client/UserCustomDocument.h"

#include "core/TaskExtensions.h"

namespace Orv::DataCollection::GameData {

UserCustomDocument::UserCustomDocument(std::string id) : id_(std::move(id)) {
    DataRetriever::RetrievalInfo info;
    info.customDocumentId = id_;
    retriever_ = DataRetriever::Make(std::move(info));
    // Not awaited: a failed load reaches the reads through the retrieved signal, and the log.
    TaskExtensions::Forget(retriever_->Load());
}

}  // namespace Orv::DataCollection::GameData
