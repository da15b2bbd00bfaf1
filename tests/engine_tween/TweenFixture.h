/*
 * Clears the frame loop and the tweens before and after each test, and restores the default ease
 * beforehand. Tests advance time through Frames and read the current frame through Frame.
 */
#pragma once
// A fresh frame loop and no tweens for every test; the world steps in fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        Tweens::KillAll();
        Tweens::SetDefaultEase(Easing::kDefault);
        Log::SetEchoToStderr(false);
        // The hook captures this, so TearDown has to remove it before the fixture is destroyed.
        // Messages of any severity except Information end up in warnings.
        hook_ = Log::AddHook([this](LogSeverity s, const std::string& m) {
            if (s != LogSeverity::Information) warnings.push_back(m);
        });
    }
    void TearDown() override {
        Log::RemoveHook(hook_);
        Log::SetEchoToStderr(true);
        Tweens::KillAll();
        FrameLoop::Reset();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::Tick(1.0 / 60.0);
    }
    static long Frame() { return Time::frameCount(); }

    std::vector<std::string> warnings;

private:
    int hook_ = 0;
};

}  // namespace engine::testing
