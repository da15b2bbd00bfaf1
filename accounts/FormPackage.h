#pragma once
// The platform's reply to a consent form request. `received` is false for a reply without any
// member (no package at all).
#include <string>

#include "accounts/FormSet.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class FormPackage {
public:
    std::string status;
    FormSet consents;
    bool received = false;
};

inline void from_json(const nlohmann::json& j, FormPackage& p) {
    p.received = j.is_object() && (j.contains("status") || j.contains("consents"));
    detail::ReadEnvelopeMember(j, "status", p.status);
    detail::ReadEnvelopeMember(j, "consents", p.consents);
}

}  // namespace Orv::Authentication
