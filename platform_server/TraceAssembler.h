#pragma once
// Puts one input trace back together from the chunks a research session delivered
// (trace_chunks): every chunk from the first to the one marked last, none missing, each matching
// its checksum and length. Anything else is refused with what is wrong, never half a trace.
#include "platform_server/PlatformStore.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace platform_server {

class TraceAssembler {
public:
    class Incomplete : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Trace {
        std::string name;
        std::int64_t chunks = 0;
        std::string text;
    };

    // `trace` picks one when the session delivered several. Throws Incomplete.
    static Trace Assemble(PlatformStore& store, std::int64_t sessionId,
                          const std::optional<std::string>& trace = std::nullopt);
};

}  // namespace platform_server
