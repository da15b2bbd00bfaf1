#pragma once
// The research data service: research session tokens ("/trelis/generateSession") and saves
// ("/trelis/save"), both the JSON envelope of one table row and the form fields of the buffered
// path, whose "DataManager" buffers carry several items at once.
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/RowConverter.h"
#include "platform_server/VersionPolicy.h"

namespace platform_server {

class FieldReader;

class ResearchDataService {
public:
    // The class name of a buffer of several items.
    static constexpr const char* kBufferClass = "DataManager";

    ResearchDataService(PlatformStore& store, const SchemaRegistry& schema, const VersionPolicy& versions)
        : store(store), converter(schema), versions(versions) {}

    void Register(HttpRouter& router);

    ServiceAnswer GenerateSession(const ServiceRequest& request);
    ServiceAnswer Save(const ServiceRequest& request);

    // The Idempotency-Key header, checked: 1 to 255 visible ASCII characters.
    static std::optional<std::string> IdempotencyKey(const ServiceRequest& request);

private:
    struct SignIn {
        std::optional<std::string> authType;
        std::optional<std::int64_t> userId;
    };
    SignIn ReadSignIn(const FieldReader& fields);
    static std::optional<MetricRecord> ReadMetric(const FieldReader& fields);
    std::vector<SaveItem> ReadBuffer(const nlohmann::json& data);

    PlatformStore& store;
    RowConverter converter;
    const VersionPolicy& versions;
};

}  // namespace platform_server
