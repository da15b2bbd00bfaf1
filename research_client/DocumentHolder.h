#pragma once
// The one retriever a static front end (User, Global) holds: made on first use, kept while its
// Load succeeds, dropped when it fails so that the next use tries again. A fresh frame loop (a new
// process state) drops it too.
#include <memory>
#include <optional>

#include "engine/async/Task.h"
#include "research_client/DataRetriever.h"

namespace Orv::DataCollection::GameData {

class DocumentHolder {
public:
    explicit DocumentHolder(DataRetriever::RetrievalInfo info) : info_(std::move(info)) {}

    // Makes the retriever if there is none and waits for its Load.
    engine::Task<void> Initialize();
    // Drops the retriever and initialises again: a changed login kind takes effect.
    engine::Task<void> Reinitialize();
    // Waits for Initialize, then answers the retriever.
    engine::Task<std::shared_ptr<DataRetriever>> Ready();
    void Drop() { retriever_.reset(); }

private:
    void EnsureResetHook();

    DataRetriever::RetrievalInfo info_;
    std::shared_ptr<DataRetriever> retriever_;
    bool hooked_ = false;
};

}  // namespace Orv::DataCollection::GameData
