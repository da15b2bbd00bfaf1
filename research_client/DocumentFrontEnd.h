#pragma once
// The operations a game data document's front end offers (User, Global): each waits until the
// front end's document is initialised, then asks its retriever. `Derived::holder()` names the
// document.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "research_client/DataRetriever.h"

namespace Orv::DataCollection::GameData {

template <class Derived>
class DocumentFrontEnd {
public:
    static engine::Task<void> Initialize() { return Derived::holder().Initialize(); }
    static engine::Task<bool> HasKey(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->HasKey(std::move(key));
    }
    static engine::Task<std::string> GetJSON() {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->GetJSON();
    }
    static engine::Task<std::optional<std::string>> GetString(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->GetString(std::move(key));
    }
    static engine::Task<int> GetInt(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->GetInt(std::move(key));
    }
    static engine::Task<float> GetFloat(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->GetFloat(std::move(key));
    }
    static engine::Task<bool> GetBool(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->GetBool(std::move(key));
    }
    template <class T>
    static engine::Task<T> Get(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_return co_await retriever->template Get<T>(std::move(key));
    }
    static engine::Task<void> DeleteKey(std::string key) {
        auto retriever = co_await Derived::holder().Ready();
        co_await retriever->DeleteKey(std::move(key));
    }
    static engine::Task<void> DeleteAll() {
        auto retriever = co_await Derived::holder().Ready();
        co_await retriever->DeleteAll();
    }
    template <class T>
    static engine::Task<void> Save(std::string key, T val) {
        auto retriever = co_await Derived::holder().Ready();
        co_await retriever->Save(std::move(key), val);
    }
    template <class T>
    static engine::Task<void> SaveSingleton(T obj) {
        auto retriever = co_await Derived::holder().Ready();
        co_await retriever->SaveSingleton(obj);
    }
    // The retriever, once initialised (tests and diagnosis).
    static engine::Task<std::shared_ptr<DataRetriever>> Retriever() { return Derived::holder().Ready(); }
};

}  // namespace Orv::DataCollection::GameData
