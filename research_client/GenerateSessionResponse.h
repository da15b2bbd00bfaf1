#pragma once
// The service's answer to the research session-token request.
#include <string>

#include "core/APIResponse.h"
#include "engine/json/Json.h"

namespace Orv::DataCollection {

class GenerateSessionResponse : public APIResponse {
public:
    std::string token;
};

void to_json(nlohmann::json& j, const GenerateSessionResponse& response);
void from_json(const nlohmann::json& j, GenerateSessionResponse& response);

}  // namespace Orv::DataCollection
