/*
 * Converts the session-token answer to and from JSON, with the fields of the base response read
 * first.
 */
#include "research_client/GenerateSessionResponse.h"

#include "core/JsonMember.h"

namespace Orv::DataCollection {

void to_json(nlohmann::json& j, const GenerateSessionResponse& r) {
    j = nlohmann::json{{"status", r.status}, {"token", r.token}};
}

void from_json(const nlohmann::json& j, GenerateSessionResponse& r) {
    from_json(j, static_cast<APIResponse&>(r));
    // An absent or null token leaves r.token unchanged.
    if (auto it = j.find("token"); it != j.end() && !it->is_null()) ReadJsonMember(j, "token", r.token);
}

}  // namespace Orv::DataCollection
