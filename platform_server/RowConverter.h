#pragma once
// Turns one sent row (its class name and its JSON object) into what the store writes: a research
// row checked against its declaration, a labelled value for the "events" table (a trace chunk for
// "trace_chunks"), or, for a class the schema does not know, the row's JSON for the catch-all table. Unknown
// classes are kept, never refused; a declared column with a value of the wrong type is refused.
#include "platform_server/PlatformStore.h"
#include "platform_server/SchemaRegistry.h"

#include <nlohmann/json.hpp>

#include <string>

namespace platform_server {

class RowConverter {
public:
    // The class name under which labelled values travel.
    static constexpr const char* kLabelledValueClass = "string";
    // The label under which a game's input trace travels, one chunk per item (its own table).
    static constexpr const char* kTraceLabel = "velmora.trace";

    explicit RowConverter(const SchemaRegistry& schema) : schema(schema) {}

    // Throws RequestError naming the column; `prefix` locates the row in messages ("list[1].").
    SaveItem Convert(const std::string& className, const nlohmann::json& data, std::int64_t clientTime,
                     std::optional<double> gameTime, const std::string& prefix) const;

private:
    static TraceChunkRow TraceChunk(const std::string& value, const std::string& prefix);
    CellValue Cell(const ColumnDefinition& column, const nlohmann::json& value,
                   const std::string& label) const;

    const SchemaRegistry& schema;
};

}  // namespace platform_server
