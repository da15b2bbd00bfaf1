#pragma once
// The research data service: research session tokens ("/trelis/generateSession") and saves
// ("/trelis/save"), both the JSON envelope of one table row and the form fields of the buffered
// path, whose "DataManager" buffers carry several items at once; and batches ("/trelis/saveBatch")
// of one-row envelopes of one session, stored in one transaction and answered row by row.
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/RequestError.h"
#include "platform_server/RowConverter.h"
#include "platform_server/SaveCommitter.h"
#include "platform_server/VersionPolicy.h"

#include <chrono>
#include <shared_mutex>
#include <unordered_map>
#include <variant>

namespace platform_server {

class FieldReader;

class ResearchDataService {
public:
    // The class name of a buffer of several items.
    static constexpr const char* kBufferClass = "DataManager";
    // The batch limits, advertised in the token answer.
    static constexpr std::size_t kBatchMaxRows = 100;
    static constexpr std::size_t kBatchMaxBytes = 262144;
    static constexpr std::size_t kRememberedSessions = 100000;

    // Concurrent saves wait at most `groupCommitWait` to share one transaction (SaveCommitter).
    ResearchDataService(PlatformStore& store, const SchemaRegistry& schema, const VersionPolicy& versions,
                        std::chrono::microseconds groupCommitWait = std::chrono::microseconds(2000),
                        bool offerSaveBatch = true)
        : store(store),
          converter(schema),
          versions(versions),
          committer(store, groupCommitWait),
          offerSaveBatch(offerSaveBatch) {}

    void Register(HttpRouter& router);

    ServiceAnswer GenerateSession(const ServiceRequest& request);
    ServiceAnswer Save(const ServiceRequest& request);
    ServiceAnswer SaveBatch(const ServiceRequest& request);

    // The Idempotency-Key header, checked: 1 to 255 visible ASCII characters.
    static std::optional<std::string> IdempotencyKey(const ServiceRequest& request);

    const SaveCommitter& Committer() const { return committer; }

private:
    // One envelope read and checked, ready for the store.
    struct PreparedSave {
        SaveRequest save;
        bool opensSession = false;
        std::string token;
    };
    // A refusal the game reads as an answer (a retired version) comes back as that answer; other
    // refusals throw RequestError. `session`, when given, is the session the envelope's token names.
    std::variant<ServiceAnswer, PreparedSave> Prepare(const nlohmann::json& object,
                                                      std::optional<std::string> idempotencyKey,
                                                      const SessionRecord* session);
    // The answer to a stored save; throws RequestError (409) for a reused key.
    static ServiceAnswer Finish(const PreparedSave& prepared, const SaveResult& result);
    static RequestError UnknownSession();
    // Sessions are never changed or removed once opened, so one found stays right to remember;
    // this spares every save a turn at the store's lock. A miss asks the store, so a session that
    // another server process opened on the same database is found too.
    std::optional<SessionRecord> FindSession(const std::string& tokenDigest);
    static std::optional<std::string> CheckedKey(std::optional<std::string> key, const std::string& label);

    struct SignIn {
        std::optional<std::string> authType;
        std::optional<std::int64_t> userId;
        std::optional<std::string> workerId;
    };
    SignIn ReadSignIn(const FieldReader& fields);
    static std::optional<MetricRecord> ReadMetric(const FieldReader& fields);
    std::vector<SaveItem> ReadBuffer(const nlohmann::json& data);

    PlatformStore& store;
    RowConverter converter;
    const VersionPolicy& versions;
    SaveCommitter committer;
    bool offerSaveBatch;
    std::shared_mutex sessionsMutex;
    std::unordered_map<std::string, SessionRecord> knownSessions;
};

}  // namespace platform_server
