#pragma once
// The `data` of the service's answer to a save. The service leaves a member out (or writes null)
// when it has nothing to say: the default answers of the client say "none" the same way.
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace Orv::DataCollection {

class SaveDataResponse {
public:
    SaveDataResponse() = default;
    SaveDataResponse(std::optional<std::string> session_token, std::optional<std::string> install_id,
                     int insert_id)
        : session_token(std::move(session_token)), install_id(std::move(install_id)), insert_id(insert_id) {}

    std::optional<std::string> session_token;
    std::optional<std::string> install_id;
    int insert_id = -1;
};

void to_json(nlohmann::json& j, const SaveDataResponse& response);
void from_json(const nlohmann::json& j, SaveDataResponse& response);

}  // namespace Orv::DataCollection
