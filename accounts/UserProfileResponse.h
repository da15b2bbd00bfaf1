#pragma once
// The platform's answer to a profile read or update: a status and the profile as it now is.
#include <string>

#include "accounts/UserProfile.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class UserProfileResponse {
public:
    std::string status;
    UserProfile userProfile;
};

inline void from_json(const nlohmann::json& j, UserProfileResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
    detail::ReadEnvelopeMember(j, "userProfile", r.userProfile);
}

}  // namespace Orv::Authentication
