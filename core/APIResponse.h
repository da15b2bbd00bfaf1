#pragma once
// The status answer of some platform endpoints: one member, `status` ("success", "logged_in",
// an error word). The web client returns it as it came; callers judge `status`.
//
// Types with more members derive from it and read the base first:
//
//     void from_json(const nlohmann::json& j, GenerateSessionResponse& r) {
//         from_json(j, static_cast<APIResponse&>(r));
//         ReadJsonMember(j, "token", r.token);
//     }
#include <concepts>
#include <string>

#include "engine/json/Json.h"

namespace Orv {

class APIResponse {
public:
    std::string status;

    // status "success".
    static APIResponse getFakeSuccess();
};

// A missing or null status leaves it empty; a status that is not text is a JsonError.
void from_json(const nlohmann::json& j, APIResponse& response);

// Only APIResponse itself: a derived type is not written as if it had no members of its own.
template <class R>
requires std::same_as<R, APIResponse>
void to_json(nlohmann::json& j, const R& response) {
    j = nlohmann::json{{"status", response.status}};
}

}  // namespace Orv
