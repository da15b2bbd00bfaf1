#pragma once
// The platform's answer to an anonymous login. Members missing from the reply (or null) keep their defaults.
#include <cstdint>
#include <string>

#include "core/APIResponse.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class AnonLoginResponse {
public:
    std::string status;
    std::string sessionToken;
    std::int32_t userId = 0;
};

inline void from_json(const nlohmann::json& j, AnonLoginResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
    detail::ReadEnvelopeMember(j, "sessionToken", r.sessionToken);
    detail::ReadEnvelopeMember(j, "userId", r.userId);
}

}  // namespace Orv::Authentication
