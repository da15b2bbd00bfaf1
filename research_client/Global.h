#pragma once
// The document all players of a game version share: "<root><version>/global/json", cached in
// "game-global.data". Every operation first waits for Initialize; the sign-in service starts it by
// name ("Orv.DataCollection.GameData.Global") before the player's own document.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "research_client/DataRetriever.h"
#include "research_client/DocumentHolder.h"

namespace Orv::DataCollection::GameData {

class Global {
public:
    static constexpr const char* kModuleName = "Orv.DataCollection.GameData.Global";

    static engine::Task<void> Initialize() { return holder().Initialize(); }
    static engine::Task<bool> HasKey(std::string key) {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->HasKey(std::move(key));
    }
    static engine::Task<std::string> GetJSON() {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->GetJSON();
    }
    static engine::Task<std::optional<std::string>> GetString(std::string key) {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->GetString(std::move(key));
    }
    static engine::Task<int> GetInt(std::string key) {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->GetInt(std::move(key));
    }
    static engine::Task<float> GetFloat(std::string key) {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->GetFloat(std::move(key));
    }
    static engine::Task<bool> GetBool(std::string key) {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->GetBool(std::move(key));
    }
    template <class T>
    static engine::Task<T> Get(std::string key) {
        auto retriever = co_await holder().Ready();
        co_return co_await retriever->template Get<T>(std::move(key));
    }
    static engine::Task<void> DeleteKey(std::string key) {
        auto retriever = co_await holder().Ready();
        co_await retriever->DeleteKey(std::move(key));
    }
    static engine::Task<void> DeleteAll() {
        auto retriever = co_await holder().Ready();
        co_await retriever->DeleteAll();
    }
    template <class T>
    static engine::Task<void> Save(std::string key, T val) {
        auto retriever = co_await holder().Ready();
        co_await retriever->Save(std::move(key), val);
    }
    template <class T>
    static engine::Task<void> SaveSingleton(T obj) {
        auto retriever = co_await holder().Ready();
        co_await retriever->SaveSingleton(obj);
    }
    // The retriever, once initialised (tests and diagnosis).
    static engine::Task<std::shared_ptr<DataRetriever>> Retriever() { return holder().Ready(); }
    // Makes Initialize known by name in the module "DataCollection".
    static void RegisterModule();

private:
    static DocumentHolder& holder();
};

}  // namespace Orv::DataCollection::GameData
