#pragma once
// The platform's answer to "is this session still signed in": "logged_in" when it is.
#include "core/APIResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class ValidateSessionResponse : public APIResponse {};

inline void from_json(const nlohmann::json& j, ValidateSessionResponse& r) {
    from_json(j, static_cast<APIResponse&>(r));
}

}  // namespace Orv::Authentication
