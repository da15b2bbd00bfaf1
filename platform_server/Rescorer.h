#pragma once
// Re-scores every complete input trace of a database under other study content: each trace is
// put back together (TraceAssembler), replayed by the game headless with --content against a
// throwaway platform server of this process, and the decisions it reports next to the recorded
// ones become CSV rows: session, trace, level, recipe (or "stars"), check (or results row),
// recorded, replayed, differs.
#include "platform_server/PlatformStore.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace platform_server {

class Rescorer {
public:
    struct Options {
        std::filesystem::path game;     // the velmora executable
        std::filesystem::path content;  // the study content to replay under
        std::filesystem::path workDir;  // temporary files (traces, summaries, the server's database)
        std::string consentDir;
        std::string apiKey;
        std::string pointsApiKey;
        int timeoutSeconds = 600;  // per replay
    };
    struct Result {
        int traces = 0;
        int replayed = 0;
        int differing = 0;  // rows that differ
    };

    // `warn` gets a line for every trace left out (incomplete, or its replay failed).
    static Result Run(PlatformStore& store, const Options& options, std::ostream& csv,
                      const std::function<void(const std::string&)>& warn);
};

}  // namespace platform_server
