/*
 * Runs line renderers and particle effects in a headless world and checks them partly through
 * their own state and partly through the draw list of the last frame. Draw commands are read after
 * a step of the world, because stepping is what produces a frame. Lines are checked in screen
 * pixels counted from the bottom left, particles by count, position and playing state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/LineMesh.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;
using render_test::RenderFixture;

using Lines = RenderFixture;

TEST_F(Lines, PointsGoToTheScreenWithWidthAndColourAlongTheLine) {
    MakeCamera();  // 108 pixels per unit on 1080 lines
    auto* arm = world.CreateWith<LineRenderer>("Arm");
    arm->transform()->SetPosition({1, 0, 0});
    arm->useWorldSpace = false;
    // The path is 1 + 2 = 3 units long, so the middle point lies at a third of the length, not at
    // half. Width follows that distance: 0.5 - 0.3 / 3 = 0.4 units, or 43.2 pixels.
    arm->SetPositions({{0, 0, 1}, {1, 0, 1}, {1, 2, 1}});
    arm->startWidth = 0.5f;
    arm->endWidth = 0.2f;
    arm->startColor = Color::white();
    arm->endColor = Color::black();

    const DrawList& frame = Frame();
    auto lines = frame.OfKind(DrawKind::LineStrip);
    ASSERT_EQ(lines.size(), 1u);
    const DrawCommand& c = *lines[0];
    ASSERT_EQ(c.points.size(), 3u);
    EXPECT_NEAR(c.points[0].x, 960 + 108, 1e-2f);  // local (0, 0) is world (1, 0)
    EXPECT_NEAR(c.points[2].y, 540 + 216, 1e-2f);
    EXPECT_NEAR(c.widths[0], 0.5f * 108, 1e-2f);
    EXPECT_NEAR(c.widths[1], (0.5f - 0.3f / 3.0f) * 108, 1e-2f);  // a third of the way along
    EXPECT_NEAR(c.colors[2].r, 0.0f, 1e-6f);

    // Two segments: two quads of two triangles.
    EXPECT_EQ(LineMesh::Triangles(c).size(), 12u);
}

TEST_F(Lines, WorldSpacePointsIgnoreTheTransform) {
    MakeCamera();
    auto* wire = world.CreateWith<LineRenderer>("Wire");
    wire->transform()->SetPosition({3, 3, 0});
    // The count has to come first, since SetPosition does not grow the list. Point 0 is never set
    // and stays at the origin, which lands at x = 960, the middle of the screen.
    wire->SetPositionCount(2);
    wire->SetPosition(1, {1, 0, 0});
    wire->SetPosition(7, {9, 9, 9});  // out of range: ignored
    auto* c = Frame().OfKind(DrawKind::LineStrip).at(0);
    EXPECT_NEAR(c->points[0].x, 960, 1e-2f);
    EXPECT_NEAR(c->points[1].x, 960 + 108, 1e-2f);
}

using Particles = RenderFixture;

TEST_F(Particles, EmissionIsDeterministicAndStopLetsParticlesFinish) {
    MakeCamera();
    auto make = [&](const char* name) {
        auto* p = world.CreateWith<ParticleEffect>(name);
        p->playOnAwake = false;
        p->rateOverTime = 33;
        p->startLifetime = 0.5f;
        p->spread = 90;
        p->gravity = {0, -9.8f};
        // Both effects share one seed and the same settings, so the spread of 90 must give them
        // the same positions, particle by particle.
        p->seed = 7;
        return p;
    };
    ParticleEffect* a = make("A");
    ParticleEffect* b = make("B");
    a->Play();
    b->Play();
    world.StepFrames(11);  // 0.18 s at 33 a second: 6.05
    EXPECT_EQ(a->particleCount(), 6);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[static_cast<std::size_t>(i)].position.x,
                  b->particles()[static_cast<std::size_t>(i)].position.x);
    }
    EXPECT_EQ(Frame().OfKind(DrawKind::Sprite).size(), 12u);  // 6.6 each after one more frame

    // Stop without an argument ends emission only. The particles already out keep their 0.5 s
    // lifetime, so 0.6 s outlasts even the youngest.
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->IsAlive());
    world.StepSeconds(0.6);
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_FALSE(a->IsAlive());
    // b was never stopped and is still emitting here; passing true removes its particles at once,
    // with no step in between.
    b->Stop(true);
    EXPECT_EQ(b->particleCount(), 0);
}

TEST_F(Particles, EmitBurstsAndTheCap) {
    auto* p = world.CreateWith<ParticleEffect>("Sparks");
    p->playOnAwake = false;
    p->maxParticles = 5;
    p->Emit(3);
    EXPECT_EQ(p->particleCount(), 3);
    // 3 + 10 would make 13, but Emit fills up to maxParticles and drops the rest.
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 5);
    p->Clear();
    p->burstCount = 4;
    p->rateOverTime = 0;
    p->maxParticles = 100;
    p->looping = false;
    p->duration = 1.0f;
    // A lifetime of 5 s outlasts the 1.5 s stepped below, so the four burst particles are still
    // there after the effect has ended at 1 s. With a rate of 0 the burst is their only source.
    p->startLifetime = 5;
    p->Play();
    world.StepSeconds(0.5);
    EXPECT_EQ(p->particleCount(), 4);
    world.StepSeconds(1.0);
    EXPECT_FALSE(p->isPlaying());  // a one-shot ends after its duration
    EXPECT_EQ(p->particleCount(), 4);
}
