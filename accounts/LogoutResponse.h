#pragma once
// The platform's answer to a logout. Members missing from the reply (or null) keep their defaults.
#include <cstdint>
#include <string>

#include "core/APIResponse.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class LogoutResponse {
public:
    std::string status;
};

inline void from_json(const nlohmann::json& j, LogoutResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
}

}  // namespace Orv::Authentication
