#include "research_client/DocumentHolder.h"

#include <stdexcept>

#include "engine/async/FrameLoop.h"

namespace Orv::DataCollection::GameData {

void DocumentHolder::EnsureResetHook() {
    if (hooked_) return;
    hooked_ = true;
    engine::FrameLoop::OnReset([this] { Drop(); });
}

engine::Task<void> DocumentHolder::Initialize() {
    EnsureResetHook();
    if (retriever_) {
        // Made by an earlier call: its document may still be on the way.
        auto current = retriever_;
        co_await current->WaitForDataRetrievedFromServer();
        co_return;
    }
    auto made = DataRetriever::Make(info_);
    retriever_ = made;
    std::exception_ptr failure;
    try {
        co_await made->Load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (retriever_ == made) retriever_.reset();
        std::rethrow_exception(failure);
    }
}

engine::Task<void> DocumentHolder::Reinitialize() {
    retriever_.reset();
    co_await Initialize();
}

engine::Task<std::shared_ptr<DataRetriever>> DocumentHolder::Ready() {
    co_await Initialize();
    if (!retriever_) throw std::runtime_error("The game data document was dropped while it was being read");
    co_return retriever_;
}

}  // namespace Orv::DataCollection::GameData
