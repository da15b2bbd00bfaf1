// A frame of 1,000 scene objects, each with one component whose Update does trivial work, against
// a plain loop of 1,000 virtual calls on heap objects, both measured in the same run. The ratio
// is the price of the frame loop and the component engine over the bare calls. The program also
// counts heap allocations per frame (a frame should need none of its own).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacement of the global allocation functions (malloc/free pair up; g++ cannot see
// that across the replaced operators).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kObjects = 1000;
constexpr double kStep = 1.0 / 60.0;

class Trivial : public engine::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct PlainTrivial : Updatable {
    int updates = 0;
    void Update() override { ++updates; }
};
// A second override the compiler cannot rule out (the choice is made at run time), so that the
// baseline stays 1,000 real virtual calls rather than inlined increments.
struct PlainOther : Updatable {
    int updates = 0;
    void Update() override { updates += 2; }
};
volatile bool g_makeOther = false;
std::unique_ptr<Updatable> MakePlain() {
    if (g_makeOther) return std::make_unique<PlainOther>();
    return std::make_unique<PlainTrivial>();
}

void BM_FrameOf1000Objects(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
    for (int i = 0; i < kObjects; ++i) engine::SceneObject::Create("Object")->AddComponent<Trivial>();
    std::vector<std::unique_ptr<Updatable>> plain;
    for (int i = 0; i < kObjects; ++i) plain.push_back(MakePlain());
    // The first frames run Start and settle the lists.
    for (int i = 0; i < 3; ++i) engine::FrameLoop::Tick(kStep);

    Clock::duration frameTime{};
    Clock::duration loopTime{};
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = g_allocations.load(std::memory_order_relaxed);
        auto t0 = Clock::now();
        engine::FrameLoop::Tick(kStep);
        auto t1 = Clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        for (auto& p : plain) p->Update();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        frameTime += t1 - t0;
        loopTime += t2 - t1;
        ++frames;
    }
    auto ns = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / static_cast<double>(frames);
    };
    state.counters["frame_ns"] = ns(frameTime);
    state.counters["virtual_loop_ns"] = ns(loopTime);
    state.counters["ratio"] = ns(frameTime) / ns(loopTime);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
