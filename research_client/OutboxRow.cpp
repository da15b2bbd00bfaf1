#include "research_client/OutboxRow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/JsonMember.h"
#include "engine/scene/FieldJsonWriter.h"

namespace Orv::DataCollection {

namespace {

void Name(std::string& out, std::string_view name) {
    out += ",\"";
    out += name;
    out += "\":";
}

// A member written as nlohmann::ordered_json would write it, so the line reads back the same.
template <class T>
void Member(std::string& out, std::string_view name, const T& value) {
    Name(out, name);
    out += engine::WriteJson(nlohmann::ordered_json(value));
}

// ASCII text is escaped here exactly as the JSON writer escapes it (the device facts, a JSON text
// themselves, are in every row); text with other bytes goes through the JSON writer, which also
// decides what becomes of invalid UTF-8.
void Member(std::string& out, std::string_view name, const std::string& value) {
    Name(out, name);
    const bool ascii =
        std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        out += engine::WriteJson(nlohmann::ordered_json(value));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of bytes that need no escape go in whole.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(value, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[(c >> 4) & 0xf];
                out += kHex[c & 0xf];
        }
    }
    out.append(value, plain, std::string::npos);
    out += '"';
}

void Member(std::string& out, std::string_view name, std::int64_t value) {
    Name(out, name);
    out += std::to_string(value);
}

// The shortest text that reads back as the same float, as the JSON writer writes the number
// FieldJsonWriter::FloatToJson makes of it ("12.5", "87.0"). Numbers the short form would write
// with an exponent (and those that are not finite) take the JSON writer's way.
void GameTime(std::string& out, float value) {
    Name(out, "game_time");
#ifdef __cpp_lib_to_chars
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    const std::string_view digits(text, error == std::errc() ? static_cast<std::size_t>(end - text) : 0);
#else
    // A standard library without the short form of floats (the browser's).
    const std::string_view digits;
#endif
    if (!std::isfinite(value) || digits.empty() || digits.find_first_of("eE") != std::string_view::npos) {
        out += engine::WriteJson(nlohmann::ordered_json(engine::FieldJsonWriter::FloatToJson(value)));
        return;
    }
    out += digits;
    if (digits.find('.') == std::string_view::npos) out += ".0";
}

}  // namespace

void OutboxRow::SetData(const nlohmann::ordered_json& data) {
    data_json = engine::WriteJson(data);
}

nlohmann::ordered_json OutboxRow::Data() const {
    return engine::ParseOrderedJson(data_json, "research outbox row data");
}

nlohmann::ordered_json OutboxRow::ToJson() const {
    return engine::ParseOrderedJson(ToLine(), "research outbox row");
}

std::string OutboxRow::ToLine() const {
    std::string out;
    out.reserve(data_json.size() + 2 * metric_data.size() + 256);
    AppendLine(out);
    return out;
}

void OutboxRow::AppendLine(std::string& out) const {
    // Compact JSON escapes line breaks inside strings, so a row is always one line. The row's
    // own text goes in as it is: it was encoded when the row was saved.
    out += "{\"seq\":";
    out += std::to_string(seq);
    Member(out, "key", key);
    Member(out, "table_name", table_name);
    out += ",\"data\":";
    out += data_json;
    Member(out, "client_time", client_time);
    GameTime(out, game_time);
    // The members that are the same in every row of a session, written once for all of them.
    struct Tail {
        std::string game_id, install_id, metric_data, trelis_version, text;
        bool made = false;
    };
    static Tail tail;
    if (!tail.made || tail.game_id != game_id || tail.install_id != install_id ||
        tail.metric_data != metric_data || tail.trelis_version != trelis_version) {
        tail = Tail{game_id, install_id, metric_data, trelis_version, {}, true};
        Member(tail.text, "game_id", game_id);
        Member(tail.text, "install_id", install_id);
        Member(tail.text, "metric_data", metric_data);
        Member(tail.text, "trelis_version", trelis_version);
        tail.text += '}';
    }
    out += tail.text;
}

OutboxRow OutboxRow::FromLine(std::string_view line) {
    const auto j = engine::ParseOrderedJson(line, "research outbox row");
    OutboxRow row;
    nlohmann::ordered_json data;
    try {
        ReadJsonMember(j, "seq", row.seq);
        ReadJsonMember(j, "key", row.key);
        ReadJsonMember(j, "table_name", row.table_name);
        ReadJsonMember(j, "data", data);
        ReadJsonMember(j, "client_time", row.client_time);
        ReadJsonMember(j, "game_time", row.game_time);
        ReadJsonMember(j, "game_id", row.game_id);
        ReadJsonMember(j, "install_id", row.install_id);
        ReadJsonMember(j, "metric_data", row.metric_data);
        ReadJsonMember(j, "trelis_version", row.trelis_version);
    } catch (const engine::JsonError& e) {
        throw engine::JsonError("research outbox row", e.Detail());
    }
    if (row.seq == 0 || row.key.empty() || row.table_name.empty() || !data.is_object())
        throw engine::JsonError("research outbox row",
                                "a stored row needs seq, key, table_name and a data object");
    row.SetData(data);
    return row;
}

}  // namespace Orv::DataCollection
