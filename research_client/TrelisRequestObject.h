#pragma once
// The upload envelope of one table row, written to JSON in exactly this member order.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace Orv::DataCollection {

class TrelisRequestObject {
public:
    std::string table_name;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    std::int64_t client_time = 0;
    float game_time = 0.0f;
    bool overwrite_existing = false;
    std::string gp_version_id;
    std::string game_id;
    std::string install_id;
    // JSON null while none is known.
    std::optional<std::string> session_token;
    std::string mturk_token;
    std::string auth_token;
    std::string anon_token;
    std::string metric_data;
    std::string trelis_version;

    nlohmann::ordered_json ToJson() const;
    // The same JSON text as WriteJson(ToJson()), with `dataJson` (the compact text of a JSON
    // object) written in place of `data`: a row encoded once is not encoded again to be sent.
    std::string ToJsonText(std::string_view dataJson) const;
};

}  // namespace Orv::DataCollection
