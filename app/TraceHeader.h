#pragma once
// The facts of a run that its input trace carries for a replay (launch parameters, sign-in,
// first scene, time step, seed, content digest, build), and their way back into a replay's
// start-up configuration. Whether a study traces at all is the research settings' "inputTrace"
// (resources/Orv/TrelisSettings.json, default true).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/StartupConfiguration.h"
#include "engine/replay/InputTrace.h"
#include "engine/replay/TraceRecorder.h"

namespace velmora {

class TraceHeader {
public:
    using Facts = std::vector<std::pair<std::string, std::string>>;

    static Facts Of(const StartupConfiguration& configuration, std::uint32_t seed);
    // The recorded query, sign-in, scene, launch-parameter login, time step and content file go
    // into `configuration`; the size too unless `keepSize`.
    static void Apply(const engine::InputTrace& trace, StartupConfiguration& configuration, bool keepSize);
    // Throws std::runtime_error when the trace has no seed.
    static std::uint32_t Seed(const engine::InputTrace& trace);
    // The digest of the content played (the --content file, or the packaged modules), as the
    // StudyContext row reports it ("sha256:…").
    static std::string ContentDigest(const std::optional<std::string>& contentFile);
    static std::string BuildId();
    static bool TracingEnabled();
    // The recorder's bounds; $VELMORA_TRACE_CHUNK_BYTES (1024 to 1048576) sets the chunk size,
    // so that a short test play spans several chunks.
    static engine::TraceRecorder::Options RecorderOptions();
};

}  // namespace velmora
