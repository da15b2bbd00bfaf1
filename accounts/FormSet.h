#pragma once
// The three consent forms of one language; a form the platform does not send is absent.
#include <optional>
#include <string_view>

#include "accounts/Form.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class FormSet {
public:
    std::optional<Form> account;
    std::optional<Form> game;
    std::optional<Form> tos;
};

inline void ReadFormSetMember(const nlohmann::json& j, std::string_view name, std::optional<Form>& form) {
    if (!j.is_object()) return;
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    form = it->get<Form>();
}

inline void from_json(const nlohmann::json& j, FormSet& s) {
    ReadFormSetMember(j, "account", s.account);
    ReadFormSetMember(j, "game", s.game);
    ReadFormSetMember(j, "tos", s.tos);
}

}  // namespace Orv::Authentication
