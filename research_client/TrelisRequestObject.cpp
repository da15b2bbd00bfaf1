/*
 * Turns one filled-in upload envelope into a JSON object. Members are appended one by one to an
 * ordered object, so the order of the assignments is the order of the keys in the text.
 */
#include "research_client/TrelisRequestObject.h"

#include "engine/scene/FieldJsonWriter.h"

namespace Orv::DataCollection {

nlohmann::ordered_json TrelisRequestObject::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["table_name"] = table_name;
    j["data"] = data;
    j["client_time"] = client_time;
    j["game_time"] = engine::FieldJsonWriter::FloatToJson(game_time);
    j["overwrite_existing"] = overwrite_existing;
    j["gp_version_id"] = gp_version_id;
    j["game_id"] = game_id;
    j["install_id"] = install_id;
    // Both branches build an ordered_json because the conditional operator needs one common type.
    j["session_token"] =
        session_token ? nlohmann::ordered_json(*session_token) : nlohmann::ordered_json(nullptr);
    j["mturk_token"] = mturk_token;
    j["auth_token"] = auth_token;
    j["anon_token"] = anon_token;
    j["metric_data"] = metric_data;
    j["trelis_version"] = trelis_version;
    return j;
}

}  // namespace Orv::DataCollection
