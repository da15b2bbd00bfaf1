#pragma once
// Whether the account's e-mail is confirmed, or may still be confirmed later. Members missing from the reply
// (or null) keep their defaults.
#include <cstdint>
#include <string>

#include "core/APIResponse.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class ValidateEmailResponse {
public:
    bool confirmed = false;
    bool hasTimeLeft = false;
};

inline void from_json(const nlohmann::json& j, ValidateEmailResponse& r) {
    detail::ReadEnvelopeMember(j, "confirmed", r.confirmed);
    detail::ReadEnvelopeMember(j, "hasTimeLeft", r.hasTimeLeft);
}

}  // namespace Orv::Authentication
