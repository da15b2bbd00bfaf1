#pragma once
// One game data document: a JSON object kept on the game-data service per game version, cached in
// the current user's research folder ("game-user.data", "game-global.data", "game-user<id>.data")
// and changed locally at once. Changes are marked (overridenKeys) until a commit has sent the
// whole document; marks survive a restart in the cache, so a change the service never got wins
// over the service's copy at the next Load.
//
//     auto retriever = DataRetriever::Make({});          // the player's own document
//     co_await retriever->Load();                         // cache + service, then the commit loop
//     retriever->Save("coins", 12);                       // local now, committed in the background
//     int coins = co_await retriever->GetInt("coins");
//
// Commits go through the research client's upload controller, one at a time; keys changed while a
// commit is in flight go with the next one. The commit loop tries every 5 s for as long as the
// retriever lives.
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/RequestPackage.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/TypeName.h"
#include "research_client/LocalStorage.h"
#include "research_client/PendingData.h"

namespace Orv::DataCollection::GameData {

class DataRetriever : public std::enable_shared_from_this<DataRetriever> {
public:
    enum class AuthType { WordPress = 0, MTurk = 1 };

    struct RetrievalInfo {
        std::optional<std::string> customDocumentId;
        bool isGlobalData = false;
        AuthType authType = AuthType::WordPress;
    };

    struct DataDocument {
        nlohmann::ordered_json keyValues = nlohmann::ordered_json::object();
        std::set<std::string> overridenKeys;
    };

    static constexpr int kRetrieveAttempts = 3;
    static constexpr double kRetrieveRetrySeconds = 1.0;
    static constexpr double kCommitLoopSeconds = 5.0;

    // Sets retrievalInfo.authType from the sign-in service (by name) and makes the local store.
    static std::shared_ptr<DataRetriever> Make(RetrievalInfo info);
    ~DataRetriever();
    DataRetriever(const DataRetriever&) = delete;
    DataRetriever& operator=(const DataRetriever&) = delete;

    engine::Task<void> Load();
    // Completes once the document has been read from the service; fails with the read's failure.
    engine::Task<void> WaitForDataRetrievedFromServer();

    engine::Task<bool> HasKey(std::string key);
    engine::Task<std::string> GetJSON();
    engine::Task<std::optional<std::string>> GetString(std::string key);
    engine::Task<int> GetInt(std::string key);
    engine::Task<float> GetFloat(std::string key);
    engine::Task<bool> GetBool(std::string key);
    template <class T>
    engine::Task<T> Get(std::string key);

    template <class T>
    engine::Task<void> Save(std::string key, const T& val) {
        return SaveToken(std::move(key), ToToken(val));
    }
    template <class T>
    engine::Task<void> SaveSingleton(const T& obj) {
        return Save(PendingData::FullTypeName<T>(), obj);
    }
    engine::Task<void> DeleteKey(std::string key);
    engine::Task<void> DeleteAll();
    // Asks the service to delete every document of the player, then deletes the current user's
    // local folder (the research client's unsent items with it).
    engine::Task<void> DeleteAllDocumentsIncludingCustom();
    engine::Task<void> WaitForNextDataCommit();

    // Counts the attempt on the upload controller and commits when it allows; failures are logged.
    engine::Task<void> TryCommit();
    engine::Task<void> Commit();

    // "<game-data root><version id>/<kind>/[customdocument]<endpoint>"
    std::string Url(const std::string& endpoint) const;
    // The identity field, and "custom_document_id" for a custom document.
    TextDictionary IdentityFields() const;

    const RetrievalInfo& retrievalInfo() const { return info_; }
    const DataDocument& data() const { return data_; }
    bool isCurrentlyCommitting() const { return committing_; }

private:
    explicit DataRetriever(RetrievalInfo info);

    template <class T>
    static nlohmann::ordered_json ToToken(const T& val) {
        if constexpr (requires(T & t, engine::FieldVisitor & v) { t.Fields(v); })
            return engine::FieldJsonWriter::Write(val);
        else
            return nlohmann::ordered_json(val);
    }
    engine::Task<void> SaveToken(std::string key, nlohmann::ordered_json token);
    // The token at `key`, or none; waits for the service's copy first.
    engine::Task<std::optional<nlohmann::ordered_json>> TokenAt(std::string key);
    engine::Task<DataDocument> Retrieve();
    void StartTryCommit();
    static engine::Task<void> ContinuouslyCommit(std::weak_ptr<DataRetriever> weak);

    RetrievalInfo info_;
    DataDocument data_;
    LocalStorage<DataDocument> localStorage_;
    engine::TaskCompletionSource<> hasRetrievedDataCompletionSource_;
    engine::TaskCompletionSource<bool> hasSavedDataCompletionSource_;
    bool committing_ = false;
    bool commitLoopStarted_ = false;
};

// The cache file: {"keyValues": {...}, "overridenKeys": [...]}.
template <class BasicJson>
void to_json(BasicJson& j, const DataRetriever::DataDocument& document) {
    j = BasicJson::object();
    j["keyValues"] = document.keyValues;
    j["overridenKeys"] = document.overridenKeys;
}
template <class BasicJson>
void from_json(const BasicJson& j, DataRetriever::DataDocument& document) {
    const auto& values = j.at("keyValues");
    if (!values.is_object()) throw std::invalid_argument("keyValues is not a JSON object");
    document.keyValues = nlohmann::ordered_json::parse(values.dump());
    document.overridenKeys = j.at("overridenKeys").template get<std::set<std::string>>();
}

template <class T>
engine::Task<T> DataRetriever::Get(std::string key) {
    auto self = shared_from_this();
    std::optional<nlohmann::ordered_json> token = co_await self->TokenAt(key);
    if (!token) co_return T{};
    try {
        co_return token->template get<T>();
    } catch (const std::exception&) {
        throw std::runtime_error("Value at key " + key + " could not be cast to " +
                                 engine::ShortTypeName<T>() + ": " + token->dump());
    }
}

}  // namespace Orv::DataCollection::GameData
