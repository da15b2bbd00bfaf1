/*
 * Converts one row's JSON into a SaveItem along one of three paths, chosen by class name. Labelled
 * values come first, with trace chunks split off by their label; then classes found in the schema,
 * checked column by column; anything else is kept whole as JSON text. A path either fills the
 * item's row or throws, so a caller never gets a half-converted item.
 */
#include "platform_server/RowConverter.h"

#include "platform_server/SecureTokens.h"
#include "platform_server/ZipArchive.h"

#include <cctype>
#include <cstdio>

#include "platform_server/FieldReader.h"
#include "platform_server/JsonText.h"
#include "platform_server/RequestError.h"

#include <cmath>
#include <limits>

namespace platform_server {

namespace {

// Gives nothing for a value that is not whole or does not fit in 64 signed bits: 5 and 5.0 both
// give 5, while 5.5, texts and booleans give nothing.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& value) {
    // Unsigned is tested first because is_number_integer() is also true for unsigned values, and
    // one above the signed maximum would then come out wrong.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 9.0e18 lies below 2^63 (about 9.22e18), which keeps the cast defined. The bound also
        // drops infinity, and NaN never equals its own truncation.
        if (std::trunc(number) == number && std::abs(number) < 9.0e18)
            return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

}  // namespace

CellValue RowConverter::Cell(const ColumnDefinition& column, const nlohmann::json& value,
                             const std::string& label) const {
    // Null is accepted for a column of any type and becomes an empty cell.
    if (value.is_null()) return std::monostate{};
    auto refuse = [&](const char* expected) -> CellValue {
        throw RequestError::BadRequest(label + " must be " + expected);
    };
    switch (column.type) {
        case ColumnType::Int32: {
            auto number = WholeNumber(value);
            if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
                *number > std::numeric_limits<std::int32_t>::max())
                return refuse("a 32-bit whole number");
            return *number;
        }
        case ColumnType::UInt32: {
            auto number = WholeNumber(value);
            // The number is still 64 bits wide here, so the range test sees the true value:
            // 4294967295 passes, 4294967296 and -1 are refused.
            if (!number || *number < 0 || *number > std::numeric_limits<std::uint32_t>::max())
                return refuse("an unsigned 32-bit whole number");
            return *number;
        }
        case ColumnType::Int64: {
            auto number = WholeNumber(value);
            if (!number) return refuse("a whole number");
            return *number;
        }
        case ColumnType::Bool:
            if (!value.is_boolean()) return refuse("true or false");
            return std::int64_t{value.get<bool>() ? 1 : 0};
        case ColumnType::Float:
            if (!value.is_number()) return refuse("a number");
            return value.get<double>();
        case ColumnType::Text:
        case ColumnType::DateTime:
            if (!value.is_string()) return refuse("a text");
            return value.get<std::string>();
        case ColumnType::Enum:
            // Enumerations travel by name; a value outside the enumeration travels as its number.
            if (value.is_string()) return value.get<std::string>();
            if (auto number = WholeNumber(value)) return *number;
            return refuse("an enumeration name or number");
    }
    return std::monostate{};
}

TraceChunkRow RowConverter::TraceChunk(const std::string& value, const std::string& prefix) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // broken JSON and a JSON array meet the same refusal.
    const nlohmann::json object = nlohmann::json::parse(value, nullptr, false);
    if (!object.is_object())
        throw RequestError::BadRequest("the value of a " + std::string(kTraceLabel) +
                                       " item must be a JSON object");
    FieldReader fields(object, prefix);
    TraceChunkRow chunk;
    chunk.trace = fields.RequiredText("trace");
    bool plain = !chunk.trace.empty() && chunk.trace.size() <= 64;
    // The unsigned char matters: std::isalnum is undefined for the negative values that non-ASCII
    // bytes can have as plain char.
    for (unsigned char c : chunk.trace) plain = plain && (std::isalnum(c) || c == '-' || c == '_');
    if (!plain)
        throw RequestError::BadRequest(fields.Label("trace") + " must be 1 to 64 letters, digits, - or _");
    chunk.chunk = fields.RequiredInteger("chunk");
    if (chunk.chunk < 0) throw RequestError::BadRequest(fields.Label("chunk") + " must not be negative");
    chunk.last = fields.OptionalBool("last").value_or(false);
    chunk.text = fields.RequiredText("text");
    const std::string key = fields.RequiredText("key");
    if (key.size() < 16 || key.size() > 128)
        throw RequestError::BadRequest(fields.Label("key") + " must be 16 to 128 characters");
    chunk.keyDigest = SecureTokens::Digest(key);
    chunk.crc32 = fields.RequiredText("crc32");
    // Checked on arrival, so that a chunk damaged on the way is refused and sent again.
    char expected[16];
    // Eight lower-case hex digits, padded with zeros: a checksum of 42 must arrive as "0000002a",
    // not "2a" or "0000002A".
    std::snprintf(expected, sizeof expected, "%08x", ZipArchive::Crc32(chunk.text));
    if (chunk.crc32 != expected)
        throw RequestError::BadRequest(fields.Label("crc32") + " does not match the chunk's text");
    // size() counts the bytes of the UTF-8 text, not its characters, so "é" counts as 2.
    if (fields.RequiredInteger("bytes") != static_cast<std::int64_t>(chunk.text.size()))
        throw RequestError::BadRequest(fields.Label("bytes") + " does not match the chunk's text");
    return chunk;
}

SaveItem RowConverter::Convert(const std::string& className, const nlohmann::json& data,
                               std::int64_t clientTime, std::optional<double> gameTime,
                               const std::string& prefix) const {
    SaveItem item;
    item.clientTime = clientTime;
    item.gameTime = gameTime;

    if (className == kLabelledValueClass) {
        FieldReader fields(data, prefix + "data.");
        // A missing value becomes empty text. An ordinary label is stored that way, but a trace
        // item is then refused, since empty text is not JSON.
        LabelledEventRow event{fields.RequiredText("label"), fields.OptionalText("value").value_or("")};
        if (event.label == kTraceLabel)
            item.row = TraceChunk(event.value, prefix + "data.value.");
        else
            item.row = std::move(event);
        return item;
    }

    const TableDefinition* table = schema.FindByClassName(className);
    if (!table) {
        item.row = UnmappedRow{className, JsonText::Dump(data)};
        return item;
    }

    ResearchRow row;
    row.table = table;
    row.values.reserve(table->columns.size());
    for (const auto& column : table->columns) {
        // Each declared column adds one cell, in declaration order, so values line up with
        // table->columns by index; a member that was not sent gets a default cell.
        auto found = data.find(column.name);
        const std::string label = "\"" + prefix + "data." + column.name + "\" of " + className;
        row.values.push_back(found == data.end() ? CellValue{} : Cell(column, *found, label));
    }
    nlohmann::json extra = nlohmann::json::object();
    for (const auto& [name, value] : data.items()) {
        bool declared = false;
        // Names are compared exactly: for a column "score", a sent "Score" goes to the extra
        // members and the column's own cell stays empty.
        for (const auto& column : table->columns) declared = declared || column.name == name;
        if (!declared) extra[name] = value;
    }
    if (!extra.empty()) row.extraJson = JsonText::Dump(extra);
    item.row = std::move(row);
    return item;
}

}  // namespace platform_server
