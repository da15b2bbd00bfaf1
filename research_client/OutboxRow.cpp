/*
 * Turns an outbox row into one line of JSON and back. ToLine writes what ToJson builds, and
 * FromLine reads the same keys, so a field added to one side has to be added to the other.
 * FromLine returns a row only after checking the fields it cannot do without.
 */
#include "research_client/OutboxRow.h"

#include "core/JsonMember.h"
#include "engine/scene/FieldJsonWriter.h"

namespace Orv::DataCollection {

nlohmann::ordered_json OutboxRow::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["seq"] = seq;
    j["key"] = key;
    j["table_name"] = table_name;
    j["data"] = data;
    j["client_time"] = client_time;
    // Assigned directly, the float would widen to double, and 0.1f would print as
    // 0.10000000149011612.
    j["game_time"] = engine::FieldJsonWriter::FloatToJson(game_time);
    j["game_id"] = game_id;
    j["install_id"] = install_id;
    j["metric_data"] = metric_data;
    j["trelis_version"] = trelis_version;
    return j;
}

std::string OutboxRow::ToLine() const {
    // Compact JSON escapes line breaks inside strings, so a row is always one line.
    return engine::WriteJson(ToJson());
}

OutboxRow OutboxRow::FromLine(std::string_view line) {
    const auto j = engine::ParseOrderedJson(line, "research outbox row");
    OutboxRow row;
    try {
        ReadJsonMember(j, "seq", row.seq);
        ReadJsonMember(j, "key", row.key);
        ReadJsonMember(j, "table_name", row.table_name);
        ReadJsonMember(j, "data", row.data);
        ReadJsonMember(j, "client_time", row.client_time);
        ReadJsonMember(j, "game_time", row.game_time);
        ReadJsonMember(j, "game_id", row.game_id);
        ReadJsonMember(j, "install_id", row.install_id);
        ReadJsonMember(j, "metric_data", row.metric_data);
        ReadJsonMember(j, "trelis_version", row.trelis_version);
    } catch (const engine::JsonError& e) {
        // Rethrown so that a bad member is reported under the same context name as the check
        // below.
        throw engine::JsonError("research outbox row", e.Detail());
    }
    // A seq of 0 is the default of a fresh OutboxRow, so it cannot serve as a real position.
    if (row.seq == 0 || row.key.empty() || row.table_name.empty() || !row.data.is_object())
        throw engine::JsonError("research outbox row",
                                "a stored row needs seq, key, table_name and a data object");
    return row;
}

}  // namespace Orv::DataCollection
