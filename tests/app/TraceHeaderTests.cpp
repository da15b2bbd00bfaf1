// What a trace carries of the run's start, and its way back into a replay's start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/LaunchOptions.h"
#include "app/TraceHeader.h"
#include "engine/platform/Resources.h"
#include "engine/replay/InputTrace.h"

namespace {

namespace fs = std::filesystem;
using velmora::TraceHeader;

// Checks that a run's start options survive the way into a trace and back into a replay. TraceOf
// writes the trace as text, with the magic line first and then a header record for each fact and
// the size, and has the trace parser read it, so writing and reading are tested together. Apply
// then carries the recorded values into a replay's own options. The last test covers the setting
// that turns tracing off.
engine::InputTrace TraceOf(const TraceHeader::Facts& facts, const std::string& size) {
    std::string text = std::string(engine::InputTrace::kMagic) + "\n";
    for (const auto& [key, value] : facts) text += engine::InputTrace::HeaderRecord(key, value);
    text += engine::InputTrace::HeaderRecord("size", size);
    return engine::InputTrace::Parse(text);
}

TEST(TraceHeader, AReplayStartsAsTheRecordedRunDid) {
    // The query holds "&", "=" and a space, which must come through the header record unchanged.
    const char* args[] = {"velmora",    "--query",  "m=165&r=110&pid=p 1",
                          "--signin",   "anon",     "--pid-login",
                          "--headless", "--frames", "5"};
    const auto recorded = velmora::LaunchOptions::Parse(9, args).startup;
    const auto trace = TraceOf(TraceHeader::Of(recorded, 4242u), "1024x768");
    EXPECT_EQ(TraceHeader::Seed(trace), 4242u);

    const char* replayArgs[] = {"velmora", "--replay", "t", "--headless"};
    auto replay = velmora::LaunchOptions::Parse(4, replayArgs).startup;
    TraceHeader::Apply(trace, replay, false);
    EXPECT_EQ(replay.query, "m=165&r=110&pid=p 1");
    EXPECT_EQ(replay.signin, "anon");
    EXPECT_FALSE(replay.sceneGiven);
    EXPECT_TRUE(replay.launchParameterLogin);
    // Compared with the recorded run, as the replay's command line names no step.
    EXPECT_EQ(replay.backend.step, recorded.backend.step);
    EXPECT_EQ(replay.backend.width, 1024);
    EXPECT_EQ(replay.backend.height, 768);

    auto resized = velmora::LaunchOptions::Parse(4, replayArgs).startup;
    resized.backend.width = 640;
    // The last argument says that the replay was given a size of its own, so 640 stays and the
    // recorded 1024 is not used.
    TraceHeader::Apply(trace, resized, true);
    EXPECT_EQ(resized.backend.width, 640) << "--size wins";
}

TEST(TraceHeader, AStudyTurnsTracingOffInItsResearchSettings) {
    const fs::path root = fs::temp_directory_path() / "velmora-trace-settings";
    fs::create_directories(root / "Orv");
    // The resource root is process-wide; it is kept here and restored at the end for later tests.
    const fs::path previous = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    struct Case {
        const char* settings;
        bool traced;
    };
    // Only an explicit false turns tracing off; settings without the key count as on.
    for (const auto& c : {Case{R"({"trelisVersion": "2.0", "inputTrace": false})", false},
                          Case{R"({"trelisVersion": "2.0", "inputTrace": true})", true},
                          Case{R"({"trelisVersion": "2.0"})", true}}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read. Opening it again empties it of the previous case's text.
        std::ofstream(root / "Orv" / "TrelisSettings.json") << c.settings;
        EXPECT_EQ(TraceHeader::TracingEnabled(), c.traced) << c.settings;
    }
    engine::Resources::SetRoot(previous);
    fs::remove_all(root);
}

}  // namespace
