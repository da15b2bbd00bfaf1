/*
 * Makes a ready success answer without a request, and fills an answer's status from parsed JSON.
 */
#include "core/APIResponse.h"

#include "core/ServerResponse.h"

namespace Orv {

APIResponse APIResponse::getFakeSuccess() {
    APIResponse response;
    response.status = "success";
    return response;
}

void from_json(const nlohmann::json& j, APIResponse& response) {
    detail::ReadEnvelopeMember(j, "status", response.status);
}

}  // namespace Orv
