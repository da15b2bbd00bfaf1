#include "research_client/DataRetriever.h"

#include <exception>

#include "core/Core.h"
#include "core/ServerResponse.h"
#include "core/WebService.h"
#include "engine/async/Awaitables.h"
#include "research_client/DataManager.h"

namespace Orv::DataCollection::GameData {

namespace {

std::string FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

std::optional<std::string> FileIdentifier(const DataRetriever::RetrievalInfo& info) {
    return std::string(info.isGlobalData ? "global" : "user") + info.customDocumentId.value_or("");
}

}  // namespace

std::shared_ptr<DataRetriever> DataRetriever::Make(RetrievalInfo info) {
    info.authType = DataManager::IsMTurkLogin() ? AuthType::MTurk : AuthType::WordPress;
    return std::shared_ptr<DataRetriever>(new DataRetriever(std::move(info)));
}

DataRetriever::DataRetriever(RetrievalInfo info)
    : info_(std::move(info)),
      localStorage_(LocalStorageFiles::StorageType::GameData, FileIdentifier(info_)) {}

DataRetriever::~DataRetriever() = default;

std::string DataRetriever::Url(const std::string& endpoint) const {
    const std::string kind = info_.isGlobalData                  ? "global"
                             : info_.authType == AuthType::MTurk ? "mturk_user"
                                                                 : "user";
    return Core::GetGameDataRootApiUrl() + std::to_string(Core::GetGameVersionId()) + "/" + kind + "/" +
           (info_.customDocumentId ? "customdocument" : "") + endpoint;
}

TextDictionary DataRetriever::IdentityFields() const {
    TextDictionary fields;
    if (info_.authType == AuthType::MTurk)
        fields["mturk_token"] = DataManager::GetMTurkToken();
    else
        fields["auth_token"] = DataManager::GetAuthToken();
    if (info_.customDocumentId) fields["custom_document_id"] = *info_.customDocumentId;
    return fields;
}

engine::Task<DataRetriever::DataDocument> DataRetriever::Retrieve() {
    auto self = shared_from_this();
    for (int attempt = 1;; ++attempt) {
        std::string failure;
        try {
            RequestPackage package(self->Url("json"), self->IdentityFields());
            ServerResponse<std::string> response =
                co_await WebService::Request<ServerResponse<std::string>>(package);
            if (response.data.empty())
                throw std::runtime_error("DataRetriever Retrieve() failed (response.data was null).");
            nlohmann::ordered_json values = nlohmann::ordered_json::parse(response.data);
            if (!values.is_object()) throw std::runtime_error("the service's document is not a JSON object");
            DataDocument document;
            document.keyValues = std::move(values);
            co_return document;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        Core::Minimal::LogWarning(failure);
        // The wall clock: the service's recovery does not follow the game's frames.
        engine::WallClockDelay pause(kRetrieveRetrySeconds);
        co_await pause;
        if (attempt >= kRetrieveAttempts)
            throw std::runtime_error("DataRetriever Retrieve() failed (max number of attempts exceeded).");
    }
}

engine::Task<void> DataRetriever::Load() {
    auto self = shared_from_this();
    DataDocument cached = self->localStorage_.Load().value_or(DataDocument{});
    DataDocument server;
    try {
        server = co_await self->Retrieve();
    } catch (...) {
        self->hasRetrievedDataCompletionSource_.TrySetException(std::current_exception());
        throw;
    }
    // Changes made before the last run ended and never committed win over the service's copy.
    for (const std::string& key : cached.overridenKeys) {
        if (cached.keyValues.contains(key))
            server.keyValues[key] = cached.keyValues[key];
        else
            server.keyValues.erase(key);
    }
    // Changes made in this run while the read was under way win too.
    for (const std::string& key : self->data_.overridenKeys) {
        if (self->data_.keyValues.contains(key))
            server.keyValues[key] = self->data_.keyValues[key];
        else
            server.keyValues.erase(key);
    }
    self->data_.keyValues = std::move(server.keyValues);
    self->data_.overridenKeys.insert(cached.overridenKeys.begin(), cached.overridenKeys.end());
    self->hasRetrievedDataCompletionSource_.TrySetResult();
    if (!self->commitLoopStarted_) {
        self->commitLoopStarted_ = true;
        // Detached: the loop holds the retriever only during a turn and ends once it is gone.
        auto loop = ContinuouslyCommit(self);
    }
}

engine::Task<void> DataRetriever::WaitForDataRetrievedFromServer() {
    engine::TaskCompletionSource<> retrieved = hasRetrievedDataCompletionSource_;
    co_await retrieved;
}

engine::Task<std::optional<nlohmann::ordered_json>> DataRetriever::TokenAt(std::string key) {
    auto self = shared_from_this();
    co_await self->WaitForDataRetrievedFromServer();
    auto found = self->data_.keyValues.find(key);
    if (found == self->data_.keyValues.end()) co_return std::nullopt;
    co_return *found;
}

engine::Task<bool> DataRetriever::HasKey(std::string key) {
    auto self = shared_from_this();
    co_await self->WaitForDataRetrievedFromServer();
    co_return self->data_.keyValues.contains(key);
}

engine::Task<std::string> DataRetriever::GetJSON() {
    auto self = shared_from_this();
    co_await self->WaitForDataRetrievedFromServer();
    co_return engine::WriteJson(self->data_.keyValues);
}

engine::Task<std::optional<std::string>> DataRetriever::GetString(std::string key) {
    auto token = co_await TokenAt(std::move(key));
    if (!token || !token->is_string()) co_return std::nullopt;
    co_return token->get<std::string>();
}

engine::Task<int> DataRetriever::GetInt(std::string key) {
    auto token = co_await TokenAt(std::move(key));
    if (!token || !token->is_number_integer()) co_return 0;
    co_return token->get<int>();
}

engine::Task<float> DataRetriever::GetFloat(std::string key) {
    auto token = co_await TokenAt(std::move(key));
    if (!token || !token->is_number_float()) co_return 0.0f;
    co_return token->get<float>();
}

engine::Task<bool> DataRetriever::GetBool(std::string key) {
    auto token = co_await TokenAt(std::move(key));
    if (!token || !token->is_boolean()) co_return false;
    co_return token->get<bool>();
}

engine::Task<void> DataRetriever::SaveToken(std::string key, nlohmann::ordered_json token) {
    data_.overridenKeys.insert(key);
    data_.keyValues[key] = std::move(token);
    StartTryCommit();
    return engine::CompletedTask();
}

engine::Task<void> DataRetriever::DeleteKey(std::string key) {
    data_.overridenKeys.insert(key);
    data_.keyValues.erase(key);
    StartTryCommit();
    return engine::CompletedTask();
}

engine::Task<void> DataRetriever::DeleteAll() {
    for (const auto& item : data_.keyValues.items()) data_.overridenKeys.insert(item.key());
    data_.keyValues = nlohmann::ordered_json::object();
    StartTryCommit();
    return engine::CompletedTask();
}

void DataRetriever::StartTryCommit() {
    // The change is made; the game does not wait for the service.
    auto running = TryCommit();
}

engine::Task<void> DataRetriever::TryCommit() {
    auto self = shared_from_this();
    if (self->data_.overridenKeys.empty()) co_return;
    UploadFreqController& controller = DataManager::UploadFC();
    controller.UploadCounter(controller.UploadCounter() + 1);
    if (!controller.ShouldSend()) co_return;
    std::exception_ptr failure;
    try {
        co_await self->Commit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Core::Minimal::LogError("Error while trying to commit game data: " + FailureText(failure));
}

engine::Task<void> DataRetriever::Commit() {
    auto self = shared_from_this();
    co_await self->WaitForDataRetrievedFromServer();
    if (self->committing_) {
        engine::TaskCompletionSource<bool> running = self->hasSavedDataCompletionSource_;
        co_await running;
        co_return;
    }
    self->committing_ = true;
    self->localStorage_.Store(self->data_);
    std::set<std::string> sending = std::move(self->data_.overridenKeys);
    self->data_.overridenKeys.clear();
    TextDictionary fields = self->IdentityFields();
    fields["data"] = engine::WriteJson(self->data_.keyValues);
    engine::TaskCompletionSource<bool> signal = self->hasSavedDataCompletionSource_;
    std::exception_ptr failure;
    try {
        RequestPackage package(self->Url("setjson"), std::move(fields));
        co_await WebService::Request<ServerResponse<>>(package);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The keys go out again with the next commit, together with any changed meanwhile.
        self->data_.overridenKeys.insert(sending.begin(), sending.end());
        signal.TrySetException(failure);
    } else {
        signal.TrySetResult(true);
    }
    self->hasSavedDataCompletionSource_ = engine::TaskCompletionSource<bool>();
    self->committing_ = false;
    if (failure) std::rethrow_exception(failure);
}

engine::Task<void> DataRetriever::WaitForNextDataCommit() {
    engine::TaskCompletionSource<bool> signal = hasSavedDataCompletionSource_;
    co_await signal;
}

engine::Task<void> DataRetriever::DeleteAllDocumentsIncludingCustom() {
    auto self = shared_from_this();
    RequestPackage package(self->Url("deletealldocuments"), self->IdentityFields());
    co_await WebService::Request<ServerResponse<>>(package);
    // The resend loop would write its in-memory list back into the folder at its next turn.
    if (DataManager* manager = DataManager::Instance()) manager->dataThatFailedToBeSent.list.clear();
    LocalStorage<DataDocument>::DeleteAll();
}

engine::Task<void> DataRetriever::ContinuouslyCommit(std::weak_ptr<DataRetriever> weak) {
    for (;;) {
        if (auto self = weak.lock())
            co_await self->TryCommit();
        else
            co_return;
        engine::RealtimeDelay pause(kCommitLoopSeconds);
        co_await pause;
    }
}

}  // namespace Orv::DataCollection::GameData
