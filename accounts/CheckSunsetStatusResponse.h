#pragma once
// Whether this game version is retired or blacklisted. Members missing from the reply (or null) keep their
// defaults.
#include <cstdint>
#include <string>

#include "core/APIResponse.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class CheckSunsetStatusResponse {
public:
    std::string status;
    bool retired = false;
    bool blacklisted = false;
};

inline void from_json(const nlohmann::json& j, CheckSunsetStatusResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
    detail::ReadEnvelopeMember(j, "retired", r.retired);
    detail::ReadEnvelopeMember(j, "blacklisted", r.blacklisted);
}

}  // namespace Orv::Authentication
