#pragma once
// The platform's answer to an e-mail and password login. Members missing from the reply (or null) keep their
// defaults.
#include <cstdint>
#include <string>

#include "core/APIResponse.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class LoginResponse {
public:
    std::string status;
    std::int32_t userId = 0;
    std::string sessionToken;
    std::string email;
};

inline void from_json(const nlohmann::json& j, LoginResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
    detail::ReadEnvelopeMember(j, "userId", r.userId);
    detail::ReadEnvelopeMember(j, "sessionToken", r.sessionToken);
    detail::ReadEnvelopeMember(j, "email", r.email);
}

}  // namespace Orv::Authentication
