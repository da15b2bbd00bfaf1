#pragma once
// A fresh world, the test film (tests/engine_video/data/quadrants.mp4: 2 s at 25 fps, 64 x 36,
// quadrants that change colour at 1 s, a 440 Hz tone) and a player on an object.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/Resources.h"
#include "engine/video/VideoEngine.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace video_test {

struct Rgb {
    int r, g, b;
};

// The quadrants' colours (top-left, top-right, bottom-left, bottom-right) in each second.
inline constexpr std::array<std::array<Rgb, 4>, 2> kQuadrants{{
    {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}},
    {{{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {0, 0, 0}}},
}};

inline std::filesystem::path DataFolder() {
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine_video/data";
}

inline std::filesystem::path TestFilm() {
    return DataFolder() / "quadrants.mp4";
}

class VideoTest : public ::testing::Test {
protected:
    VideoTest() {
        engine::VideoEngine::Reset();
        engine::Resources::SetStreamingAssetsPath(DataFolder());
    }
    ~VideoTest() override {
        engine::VideoEngine::Reset();
        engine::Resources::SetStreamingAssetsPath({});
    }

    engine::VideoPlayer* Player(std::string url = "quadrants.mp4") {
        auto* player = world.CreateWith<engine::VideoPlayer>("Film");
        player->SetUrl(std::move(url));
        return player;
    }
    // Frames (with a moment for a decode thread each) until `done`, for at most about two seconds.
    bool StepUntilReal(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            world.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Steps frames until the player is no longer preparing.
    void Prepared(engine::VideoPlayer& player) {
        player.Prepare();
        ASSERT_TRUE(StepUntilReal([&] { return player.state() != engine::VideoState::Preparing; }));
    }

    test_support::TestWorld world;
    test_support::LogRecorder log;
};

}  // namespace video_test
