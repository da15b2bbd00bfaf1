#pragma once
// The platform's answer to a sent set of consent answers.
#include <string>

#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class FormUpdateResponse {
public:
    std::string status;
};

inline void from_json(const nlohmann::json& j, FormUpdateResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
}

}  // namespace Orv::Authentication
