/*
 * Carries a run's start-up facts into its input trace and back out for a replay. Of turns the
 * configuration and seed into name and text pairs when recording starts; on a replay, Seed and
 * Apply read them back before the game is configured. The names and text forms used by Of and
 * Apply must stay in step, since traces already recorded depend on them. The remaining functions
 * digest the study content and decide whether, and in what chunk size, a run is traced.
 */
#include "app/TraceHeader.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/StudyContextSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"

namespace velmora {
namespace {

constexpr const char* kPackagedContent = "content/modules.json";

// Seventeen significant digits bring back the exact same double when Apply reads the text. Plain
// %g would turn 1/60 into 0.0166667 and the replay's clock would drift from the recorded one.
std::string Step(double step) {
    char out[40];
    std::snprintf(out, sizeof out, "%.17g", step);
    return out;
}

}  // namespace

// An empty value stands for "not given": the sign-in when the settings choose it, the scene when
// only the default applies. Apply then leaves those fields alone.
TraceHeader::Facts TraceHeader::Of(const StartupConfiguration& c, std::uint32_t seed) {
    std::string query;
    if (c.query) {
        query = *c.query;
    } else if (const char* env = std::getenv("VELMORA_QUERY")) {
        query = env;
    }
    Facts facts{{"build", BuildId()},
                {"content", ContentDigest(c.content)},
                {"seed", std::to_string(seed)},
                {"query", query},
                {"signin", c.signin.value_or("")},
                {"scene", c.sceneGiven ? c.scene : ""},
                {"pidLogin", c.launchParameterLogin ? "1" : "0"},
                {"step", Step(c.backend.step)}};
    if (c.content) facts.emplace_back("contentFile", *c.content);
    return facts;
}

// Must run before the configuration is used, and after the caller has noted whether content was
// given on the command line, since the recorded file may fill that field here.
void TraceHeader::Apply(const engine::InputTrace& trace, StartupConfiguration& c, bool keepSize) {
    // Set even when empty, so that the replay does not fall back to the $VELMORA_QUERY of its own
    // environment.
    c.query = trace.Header("query");
    if (const std::string signin = trace.Header("signin"); !signin.empty()) c.signin = signin;
    if (const std::string scene = trace.Header("scene"); !scene.empty()) {
        c.scene = scene;
        c.sceneGiven = true;
    }
    c.launchParameterLogin = trace.Header("pidLogin") == "1";
    if (const std::string step = trace.Header("step"); !step.empty()) c.backend.step = std::stod(step);
    // Content already chosen for the replay wins over the recorded file; this is how a trace is
    // replayed under other content.
    if (!c.content)
        if (const std::string file = trace.Header("contentFile"); !file.empty()) c.content = file;
    const std::string size = trace.Header("size");
    const auto x = size.find('x');
    // "1280x720" splits at the "x" into 1280 and 720; a text without one leaves the size as it
    // was.
    if (!keepSize && x != std::string::npos) {
        c.backend.width = std::stoi(size.substr(0, x));
        c.backend.height = std::stoi(size.substr(x + 1));
    }
}

std::uint32_t TraceHeader::Seed(const engine::InputTrace& trace) {
    const std::string seed = trace.Header("seed");
    if (seed.empty()) throw std::runtime_error("the trace has no seed");
    return static_cast<std::uint32_t>(std::stoul(seed));
}

// Hashes the raw bytes, so even a change of white space gives another digest. A packaged document
// that cannot be read is digested as empty text rather than raising an error.
std::string TraceHeader::ContentDigest(const std::optional<std::string>& contentFile) {
    if (contentFile) {
        std::ifstream in(*contentFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return StudyContextSource::ContentDigest(text.str());
    }
    return StudyContextSource::ContentDigest(engine::Resources::ReadText(kPackagedContent).value_or(""));
}

std::string TraceHeader::BuildId() {
    return "velmora-" + engine::Application::Version();
}

bool TraceHeader::TracingEnabled() {
    const auto text = engine::Resources::ReadText("Orv/TrelisSettings.json");
    if (!text) return true;
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
    // tracing stays on. Only a literal false turns it off; 0 or "false" does not.
    const auto settings = nlohmann::json::parse(*text, nullptr, false);
    if (!settings.is_object() || !settings.contains("inputTrace")) return true;
    return !settings["inputTrace"].is_boolean() || settings["inputTrace"].get<bool>();
}

engine::TraceRecorder::Options TraceHeader::RecorderOptions() {
    engine::TraceRecorder::Options options;
    if (const char* text = std::getenv("VELMORA_TRACE_CHUNK_BYTES")) {
        char* end = nullptr;
        const long bytes = std::strtol(text, &end, 10);
        // The whole text must be a number: "4096" is taken, while "4096k" and an empty value are
        // reported and the recorder's default stays.
        if (end != text && *end == '\0' && bytes >= 1024 && bytes <= (1L << 20))
            options.chunkBytes = static_cast<std::size_t>(bytes);
        else
            std::fprintf(stderr, "velmora: VELMORA_TRACE_CHUNK_BYTES=%s is not 1024 to 1048576; ignored\n",
                         text);
    }
    return options;
}

}  // namespace velmora
