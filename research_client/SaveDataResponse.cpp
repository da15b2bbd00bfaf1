/*
 * Converts the answer to a save to and from JSON. Both directions treat null as "none", so an
 * answer without tokens comes back the same after a round trip.
 */
#include "research_client/SaveDataResponse.h"

#include "core/JsonMember.h"

namespace Orv::DataCollection {

namespace {

// A missing or null member leaves `field` as it was, so a reused object keeps its earlier value.
void ReadOptionalText(const nlohmann::json& j, const char* name, std::optional<std::string>& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    std::string text;
    ReadJsonMember(j, name, text);
    field = std::move(text);
}

}  // namespace

void to_json(nlohmann::json& j, const SaveDataResponse& r) {
    j = nlohmann::json{
        {"session_token", r.session_token ? nlohmann::json(*r.session_token) : nlohmann::json()},
        {"install_id", r.install_id ? nlohmann::json(*r.install_id) : nlohmann::json()},
        {"insert_id", r.insert_id}};
}

void from_json(const nlohmann::json& j, SaveDataResponse& r) {
    if (!j.is_object())
        throw engine::JsonError("", "expected an object, found " + std::string(j.type_name()));
    ReadOptionalText(j, "session_token", r.session_token);
    ReadOptionalText(j, "install_id", r.install_id);
    // Without a number from the service, insert_id keeps its value, -1 in a fresh object.
    if (auto it = j.find("insert_id"); it != j.end() && !it->is_null())
        ReadJsonMember(j, "insert_id", r.insert_id);
}

}  // namespace Orv::DataCollection
