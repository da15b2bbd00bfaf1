// Running tweens must not allocate per frame: counts every allocation of the test program while
// the tween manager advances a mix of tweens and sequences across loop boundaries and callbacks.
#include <cstdlib>
#include <new>

#include "TweenFixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// g++ cannot see that the replaced operator new above allocates with malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::testing {
namespace {

using TweenAllocations = TweenTest;

TEST_F(TweenAllocations, NoneWhileTweensRun) {
    float a = 0.0f, b = 1.0f, c = 0.0f;
    int ticks = 0;
    Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, 10.0f, 0.25f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([&] { ++ticks; })
        .OnStepComplete([&] { ++ticks; });
    auto pulse = Tweens::NewSequence();
    pulse.AppendInterval(0.1f)
        .Append(Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.07f, 0.2f))
        .AppendCallback([&] { ++ticks; })
        .SetLoops(-1, LoopType::Yoyo);
    Tweens::Punch<float>([&] { return c; }, [&](const float& v) { c = v; }, 1.0f, 100.0f, 10, 1.0f)
        .SetLink([] { return true; });
    Tweens::DelayedCall(100.0f, [] {});

    Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);  // everything started
    g_counting = true;
    for (int i = 0; i < 300; ++i) Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(ticks, 300);
    EXPECT_EQ(Tweens::ActiveCount(), 4u);
}

}  // namespace
}  // namespace engine::testing
