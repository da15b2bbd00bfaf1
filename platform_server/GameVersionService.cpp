/*
 * Answers a POST carrying a whole-number "version" with two separate flags taken from the version
 * policy.
 */
#include "platform_server/GameVersionService.h"

#include "platform_server/FieldReader.h"

namespace platform_server {

void GameVersionService::Register(HttpRouter& router) {
    // The stored handler captures this service, so the service must outlive the router's use of
    // the route.
    router.Add("POST", "/gameVersion/sunset", AnswerShape::Status,
               [this](const ServiceRequest& request) { return CheckSunset(request); });
}

ServiceAnswer GameVersionService::CheckSunset(const ServiceRequest& request) const {
    const nlohmann::json object = request.FieldsAsObject();
    const std::int64_t version = FieldReader(object).RequiredInteger("version");
    return Answers::Status(
        {{"retired", versions.IsRetired(version)}, {"blacklisted", versions.IsBlacklisted(version)}});
}

}  // namespace platform_server
