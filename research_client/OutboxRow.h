#pragma once
// One table row waiting in the research outbox: the row as it was when it was saved, and the
// parts of its upload envelope fixed at that moment. The session and sign-in tokens are not
// stored: they are filled in when the row is sent.
#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace Orv::DataCollection {

class OutboxRow {
public:
    // Position in the outbox: rows are sent in this order.
    std::uint64_t seq = 0;
    // Sent as the "Idempotency-Key" header: the service stores a row once however often it arrives.
    std::string key;
    std::string table_name;
    // The row itself as compact JSON text, encoded once when it was saved: the outbox line and
    // the upload envelope both take these bytes as they are.
    std::string data_json = "{}";
    std::int64_t client_time = 0;
    float game_time = 0.0f;
    std::string game_id;
    std::string install_id;
    std::string metric_data;
    std::string trelis_version;

    void SetData(const nlohmann::ordered_json& data);
    nlohmann::ordered_json Data() const;

    // One line of an outbox file (no line breaks inside).
    std::string ToLine() const;
    // The same, added to `out`.
    void AppendLine(std::string& out) const;
    // Throws engine::JsonError for a line that is not a stored row.
    static OutboxRow FromLine(std::string_view line);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace Orv::DataCollection
