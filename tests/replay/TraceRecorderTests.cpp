// The recorder on the headless world: what the input step drains lands in its frame, what was
// written survives without the end, and a trace is bounded and chunked as documented.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Time.h"
#include "engine/backends/common/BackendLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/PersistentData.h"
#include "engine/replay/TracePlayer.h"
#include "engine/replay/TraceRecorder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::InputEventType;
using engine::PersistentData;
using engine::TraceItem;
using engine::TraceRecorder;

// The recorder keeps its state in static members, so each test gets its own data folder and leaves
// no recording running. Tests drive frames, then read the trace back from disk through Stored()
// instead of asking the recorder, so they check what a later reader would find.
class TraceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests with different names never share a folder.
        folder = fs::temp_directory_path() /
                 ("velmora-trace-test-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have skipped TearDown; its leftover traces would upset the
        // tests that count files and folders.
        fs::remove_all(folder);
        PersistentData::SetDataPath(folder);
        // The screen size ends up in the trace's "size" header, which a test expects to be
        // 1280x720.
        engine::Device::SetScreen(1280, 720, 96.0f);
    }
    void TearDown() override {
        // Stops whatever the test left recording, while the data path still points at the folder.
        // Some tests get here after their own Stop or after the cap has ended the trace.
        TraceRecorder::Stop("test");
        PersistentData::SetDataPath({});
        fs::remove_all(folder);
    }
    // Reads what is on disk at this moment, so items the recorder has not flushed yet are absent.
    // Location() is relative to the data path, hence the folder in front.
    engine::InputTrace Stored() const {
        return engine::TracePlayer::Load(folder / TraceRecorder::Location());
    }
    // Frame → the kinds of its items (input events by type).
    static std::vector<std::string> Kinds(const engine::TraceFrame& frame) {
        // Keeps the order of the items, so comparing the result also checks the order of events
        // within a frame.
        std::vector<std::string> kinds;
        for (const TraceItem& item : frame.items)
            kinds.push_back(item.kind == TraceItem::Kind::Input
                                ? std::to_string(static_cast<int>(item.event.type))
                            : item.kind == TraceItem::Kind::Focus ? "focus"
                                                                  : "other");
        return kinds;
    }

    fs::path folder;
};

// Written the way Kinds() writes input events, as the number of the type.
const std::string kDown = std::to_string(static_cast<int>(InputEventType::PointerDown));
const std::string kUp = std::to_string(static_cast<int>(InputEventType::PointerUp));
const std::string kKeyDown = std::to_string(static_cast<int>(InputEventType::KeyDown));
const std::string kKeyUp = std::to_string(static_cast<int>(InputEventType::KeyUp));

TEST_F(TraceRecorderTest, RecordsWhatTheInputStepDrainsInItsFrame) {
    test_support::TestWorld world;
    engine::Input::Install();
    ASSERT_TRUE(TraceRecorder::Start({{"seed", "7"}}));
    world.StepFrames(2);
    engine::Input::SimulateClick({100.25f, 200.0f});
    world.StepFrames(1);
    engine::Input::SimulateKeyPress("A");
    world.StepFrames(1);
    // Between frames: it belongs to the next one.
    engine::Application::RaiseFocus(false);
    world.StepFrames(1);
    TraceRecorder::Stop("quit");

    const auto trace = Stored();
    EXPECT_EQ(trace.problem, "");
    EXPECT_EQ(trace.end, "quit");
    EXPECT_EQ(trace.Header("seed"), "7");
    EXPECT_EQ(trace.Header("size"), "1280x720");
    EXPECT_EQ(trace.Header("clock"), "0");
    // Five frames ran but three are stored: frames 1 and 2 had nothing to record, so the first
    // entry is frame 3.
    ASSERT_EQ(trace.frames.size(), 3u);
    EXPECT_EQ(trace.frames[0].frame, 3);
    EXPECT_EQ(Kinds(trace.frames[0]), (std::vector<std::string>{kDown, kUp}));
    EXPECT_EQ(trace.frames[0].items[0].event.position.x, 100.25f);
    EXPECT_EQ(trace.frames[1].frame, 4);
    EXPECT_EQ(Kinds(trace.frames[1]), (std::vector<std::string>{kKeyDown, kKeyUp}));
    EXPECT_EQ(trace.frames[1].items[0].event.key, "A");
    EXPECT_EQ(trace.frames[2].frame, 5);
    EXPECT_EQ(Kinds(trace.frames[2]), (std::vector<std::string>{"focus"}));
    EXPECT_FALSE(trace.frames[0].dt) << "a fixed step records no frame times";
}

TEST_F(TraceRecorderTest, WhatWasWrittenIsReadableWithoutTheEnd) {
    test_support::TestWorld world;
    engine::Input::Install();
    TraceRecorder::Options options;
    // The first click falls in frame 1 and is on disk by frame 40; the second falls in frame 41,
    // before the next flush.
    options.flushFrames = 30;
    ASSERT_TRUE(TraceRecorder::Start({}, options));
    engine::Input::SimulateClick({10, 10});
    world.StepFrames(40);
    engine::Input::SimulateClick({20, 20});
    world.StepFrames(1);
    // As a killed game leaves it: nothing more is written.
    const auto trace = Stored();
    EXPECT_EQ(trace.problem, "");
    EXPECT_EQ(trace.end, "");
    ASSERT_EQ(trace.frames.size(), 1u) << "the second click is not due to be written yet";
    EXPECT_EQ(trace.frames[0].frame, 1);
}

TEST_F(TraceRecorderTest, ATraceIsChunkedAndEndsAtItsCap) {
    test_support::TestWorld world;
    engine::Input::Install();
    TraceRecorder::Options options;
    // Flushing on every frame leaves nothing pending, so the sizes below follow from the chunk
    // limit and the cap alone.
    options.flushFrames = 1;
    options.chunkBytes = 300;
    options.maxBytes = 2000;
    ASSERT_TRUE(TraceRecorder::Start({}, options));
    // More clicks than the cap has room for: the recorder has to stop by itself partway through,
    // and the remaining clicks go unrecorded.
    for (int i = 0; i < 100; ++i) {
        engine::Input::SimulateClick({static_cast<float>(i), 5.0f});
        world.StepFrames(1);
    }
    EXPECT_FALSE(TraceRecorder::Recording());
    EXPECT_LE(TraceRecorder::Bytes(), 2000u + 64u) << "the cap and its end record";
    // 2000 bytes in chunks of about 300 make six or seven files, so more than three leaves room
    // for uneven chunks.
    EXPECT_GT(PersistentData::ListFiles(TraceRecorder::Location()).size(), 3u);

    const auto trace = Stored();
    EXPECT_EQ(trace.problem, "");
    EXPECT_EQ(trace.end, "capped");
    ASSERT_GT(trace.frames.size(), 5u);
    // Click i has x = i and falls in frame i + 1, so entry 4 must be frame 5 with x = 4. A lost or
    // repeated frame at a chunk boundary would break the match.
    for (std::size_t i = 0; i < trace.frames.size(); ++i) {
        EXPECT_EQ(trace.frames[i].frame, static_cast<long>(i) + 1) << "every frame up to the cap, in order";
        EXPECT_EQ(trace.frames[i].items[0].event.position.x, static_cast<float>(i));
    }
}

TEST_F(TraceRecorderTest, KeepsOnlyTheNewestTraces) {
    for (const char* old : {"20260101T000000Z-0000", "20260102T000000Z-0000", "20260103T000000Z-0000"})
        ASSERT_TRUE(
            PersistentData::WriteText(std::string("traces/") + old + "/000000.vtr", "velmora-trace 1\n"));
    test_support::TestWorld world;
    TraceRecorder::Options options;
    // The limit counts the trace being started: with three old ones there would be four, so the
    // two oldest go.
    options.keepTraces = 2;
    ASSERT_TRUE(TraceRecorder::Start({}, options));
    auto kept = PersistentData::ListFolders("traces");
    // The checks below go by position; the names begin with their date, so sorting puts the oldest
    // first.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], "20260103T000000Z-0000");
    EXPECT_EQ("traces/" + kept[1], TraceRecorder::Location());
}

}  // namespace

namespace {

// A play in a window: frames last what the clock says, and a replay gives them the same times
// whatever its own clock does.
TEST_F(TraceRecorderTest, FrameTimesOfAClockArePlayedBackExactly) {
    // Uneven on purpose, so that no frame could match a steady clock by chance.
    const std::vector<double> times{0.0, 0.0171234567, 0.0312, 0.0999, 0.51, 0.5275};
    std::vector<double> recorded;
    {
        test_support::TestWorld world;
        std::size_t tick = 0;
        // The clock has six readings for six frames; at() throws if the loop reads it more often
        // than once a frame.
        ASSERT_TRUE(engine::BackendLoop::Start(
            {}, [&] { return times.at(tick++); }, 1.0 / 60.0, std::nullopt));
        ASSERT_TRUE(TraceRecorder::Start({{"step", "0.016666666666666666"}}));
        for (std::size_t i = 0; i < times.size(); ++i) {
            engine::BackendLoop::Frame();
            // Keeps the time the engine reported, which the replay must reproduce to the last bit.
            recorded.push_back(engine::Time::unscaledDeltaTime());
        }
        TraceRecorder::Stop("quit");
    }
    const auto trace = Stored();
    EXPECT_EQ(trace.Header("clock"), "1");
    // With a clock, frames without input are stored too, since each one carries its own time.
    ASSERT_EQ(trace.frames.size(), times.size());
    // The third frame lasts 0.0312 - 0.0171234567, about 0.0141 seconds, where the steady clock
    // below would give about 0.0167.
    EXPECT_EQ(*trace.frames[2].dt, times[2] - times[1]);

    test_support::TestWorld world;
    // Another clock, steady: the trace's times win.
    double now = 0.0;
    ASSERT_TRUE(engine::BackendLoop::Start(
        {}, [&] { return now += 1.0 / 60.0; }, 1.0 / 60.0, std::nullopt));
    engine::TracePlayer::Start(trace);
    for (std::size_t i = 0; i < times.size(); ++i) {
        engine::BackendLoop::Frame();
        EXPECT_EQ(engine::Time::unscaledDeltaTime(), recorded[i]) << "frame " << i + 1;
    }
    // The player is static too, so it must not stay active for the next test.
    engine::TracePlayer::Stop();
}

}  // namespace
