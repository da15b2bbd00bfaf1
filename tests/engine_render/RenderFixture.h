#pragma once
// A fresh world with the render step installed, the headless (recording) render backend, the
// engine's sorting layers and a 1920 x 1080 screen.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace render_test {

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::Device::SetScreen(1920, 1080, 96.0f);
    }
    ~RenderFixture() override {
        engine::Device::ResetFacts();
        engine::Picture::ResetForTests();
    }

    // A camera at the origin, orthographic size 5 (10 units high, 17.8 wide on this screen).
    engine::Camera* MakeCamera(float size = 5.0f, const char* name = "Main Camera") {
        auto* camera = world.CreateWith<engine::Camera>(name);
        camera->orthographicSize = size;
        camera->gameObject()->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        return camera;
    }

    // A sprite of the built-in white square (one unit) at a position.
    engine::SpriteRenderer* MakeSprite(const char* name, engine::Vector3 position,
                                       const char* layer = "Default", int order = 0) {
        auto* s = world.CreateWith<engine::SpriteRenderer>(name);
        s->sprite = engine::Picture::White();
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        s->transform()->SetPosition(position);
        return s;
    }

    const engine::DrawList& Frame() {
        world.StepFrames(1);
        return engine::RenderPipeline::LastDrawList();
    }

    test_support::TestWorld world;
};

}  // namespace render_test
