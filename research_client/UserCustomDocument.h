#pragma once
// A named document of the player ("<root><version>/user/customdocumentjson" with
// "custom_document_id"), cached in "game-user<id>.data". Its Load starts when it is made; a read
// waits for it, and fails with the load's failure when the load failed.
//
//     UserCustomDocument progress("progress");
//     co_await progress.Save("level", 3);
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "research_client/DataRetriever.h"

namespace Orv::DataCollection::GameData {

class UserCustomDocument {
public:
    explicit UserCustomDocument(std::string id);

    const std::string& id() const { return id_; }
    const std::shared_ptr<DataRetriever>& retriever() const { return retriever_; }

    engine::Task<bool> HasKey(std::string key) { return retriever_->HasKey(std::move(key)); }
    engine::Task<std::string> GetJSON() { return retriever_->GetJSON(); }
    engine::Task<std::optional<std::string>> GetString(std::string key) {
        return retriever_->GetString(std::move(key));
    }
    engine::Task<int> GetInt(std::string key) { return retriever_->GetInt(std::move(key)); }
    engine::Task<float> GetFloat(std::string key) { return retriever_->GetFloat(std::move(key)); }
    engine::Task<bool> GetBool(std::string key) { return retriever_->GetBool(std::move(key)); }
    template <class T>
    engine::Task<T> Get(std::string key) {
        return retriever_->template Get<T>(std::move(key));
    }
    engine::Task<void> DeleteKey(std::string key) { return retriever_->DeleteKey(std::move(key)); }
    engine::Task<void> DeleteAll() { return retriever_->DeleteAll(); }
    template <class T>
    engine::Task<void> Save(std::string key, const T& val) {
        return retriever_->Save(std::move(key), val);
    }
    template <class T>
    engine::Task<void> SaveSingleton(const T& obj) {
        return retriever_->SaveSingleton(obj);
    }

private:
    std::string id_;
    std::shared_ptr<DataRetriever> retriever_;
};

}  // namespace Orv::DataCollection::GameData
