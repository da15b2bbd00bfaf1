/*
 * Fills the untyped envelope member by member, so a failure partway leaves the members read
 * earlier already changed.
 */
#include "core/ServerResponse.h"

namespace Orv {

void from_json(const nlohmann::json& j, ServerResponse<>& response) {
    detail::ReadEnvelopeMember(j, "success", response.success);
    detail::ReadEnvelopeMember(j, "code", response.code);
    detail::ReadEnvelopeMember(j, "message", response.message);
    detail::ReadEnvelopeMember(j, "data", response.data);
}

}  // namespace Orv
