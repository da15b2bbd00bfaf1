#pragma once
// One box under a consent form's text: the answer key, its label, and whether it must be checked.
#include <string>

#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class Checkbox {
public:
    std::string name;
    std::string label;
    bool required = false;
};

inline void from_json(const nlohmann::json& j, Checkbox& c) {
    detail::ReadEnvelopeMember(j, "name", c.name);
    detail::ReadEnvelopeMember(j, "label", c.label);
    detail::ReadEnvelopeMember(j, "required", c.required);
}

}  // namespace Orv::Authentication
