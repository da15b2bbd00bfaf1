#pragma once
// The platform's answer to "has the player agreed to this form".
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class HasConsentedResponse {
public:
    bool hasConsented = false;
};

inline void from_json(const nlohmann::json& j, HasConsentedResponse& r) {
    detail::ReadEnvelopeMember(j, "hasConsented", r.hasConsented);
}

}  // namespace Orv::Authentication
