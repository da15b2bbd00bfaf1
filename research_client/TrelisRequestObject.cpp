/*
 * Turns one row's envelope into JSON by two routes, as a document tree or straight to text. Both
 * must write the same members in the same order with the same conversions, so a member added to
 * one has to be added to the other. The text route splices in row data that is already encoded and
 * ignores the `data` member.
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
    j["session_token"] =
        session_token ? nlohmann::ordered_json(*session_token) : nlohmann::ordered_json(nullptr);
    j["mturk_token"] = mturk_token;
    j["auth_token"] = auth_token;
    j["anon_token"] = anon_token;
    j["metric_data"] = metric_data;
    j["trelis_version"] = trelis_version;
    return j;
}

namespace {

void Member(std::string& out, std::string_view name, const nlohmann::ordered_json& value) {
    // A size of 1 means `out` holds just the opening brace, so the first member gets no comma; the
    // caller must have written that brace already.
    out += out.size() == 1 ? "\"" : ",\"";
    out += name;
    out += "\":";
    out += engine::WriteJson(value);
}

}  // namespace

std::string TrelisRequestObject::ToJsonText(std::string_view dataJson) const {
    std::string out;
    out.reserve(dataJson.size() + metric_data.size() + 512);
    out += '{';
    Member(out, "table_name", table_name);
    out += ",\"data\":";
    out += dataJson;
    Member(out, "client_time", client_time);
    Member(out, "game_time", engine::FieldJsonWriter::FloatToJson(game_time));
    Member(out, "overwrite_existing", overwrite_existing);
    Member(out, "gp_version_id", gp_version_id);
    Member(out, "game_id", game_id);
    Member(out, "install_id", install_id);
    Member(out, "session_token",
           session_token ? nlohmann::ordered_json(*session_token) : nlohmann::ordered_json(nullptr));
    Member(out, "mturk_token", mturk_token);
    Member(out, "auth_token", auth_token);
    Member(out, "anon_token", anon_token);
    Member(out, "metric_data", metric_data);
    Member(out, "trelis_version", trelis_version);
    out += '}';
    return out;
}

}  // namespace Orv::DataCollection
