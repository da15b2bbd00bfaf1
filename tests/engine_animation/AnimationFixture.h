#pragma once
// A fresh engine world, a log recorder and a cleared animation library for each test, and
// controllers written inline as JSON text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/async/Time.h"
#include "engine/json/Json.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace animation_test {

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() { engine::AnimationLibrary::ClearCache(); }
    ~AnimationTest() override { engine::AnimationLibrary::ClearCache(); }

    static std::shared_ptr<const engine::AnimatorController> Controller(std::string_view text,
                                                                        std::string name = "test.json") {
        return engine::AnimatorController::Parse(engine::ParseJson(text, name), name);
    }

    // An object named `name` with an animator running `controllerText`.
    engine::Animator* MakeAnimator(std::string_view controllerText, std::string name = "Hand") {
        auto* animator = world.CreateWith<engine::Animator>(std::move(name));
        animator->SetController(Controller(controllerText));
        return animator;
    }

    static long Frame() { return engine::Time::frameCount(); }

    test_support::TestWorld world;
    test_support::LogRecorder log;
};

}  // namespace animation_test
