// Raise of one event to 10 subscribers, against calling 10 std::functions bound to the same
// handlers directly. The machines are shared and noisy, so the result is the ratio of the two,
// each taken as its best repetition in the same run. Target: at most 3x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bench/BestTimeReporter.h"
#include "engine/async/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace {

constexpr int kSubscribers = 10;

// Both benchmarks end in this same handler, so the difference between them is the cost of getting
// there. The counter gives the handler an effect that can be observed.
class Listener : public engine::Component {
public:
    int washes = 0;
    void OnWashHands(const WashHands& e) { washes += e.withSoap ? 2 : 1; }
};

// Gives every listener a scene object of its own. The pointers returned are not owning, and main
// resets the SceneManager only after all benchmarks have run.
std::vector<Listener*> MakeListeners() {
    std::vector<Listener*> listeners;
    for (int i = 0; i < kSubscribers; ++i)
        listeners.push_back(engine::SceneObject::Create("Listener")->AddComponent<Listener>());
    return listeners;
}

// Subscribing happens before the loop, so only Raise is timed. With withSoap set, each Raise adds
// 2 to the washes of every listener.
void BM_Raise10Subscribers(benchmark::State& state) {
    QEventManager bus;
    auto listeners = MakeListeners();
    for (Listener* l : listeners) bus.AddListener<WashHands>(l, &Listener::OnWashHands);
    WashHands e;
    e.withSoap = true;
    for (auto _ : state) {
        bus.Raise(e);
        // Makes the compiler treat memory as read and changed here, so the counter updates of one
        // iteration cannot be merged with those of the next.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front()->washes);
}

// The baseline: the same number of listeners and the same event, but a plain walk over a vector of
// std::function.
void BM_Call10StdFunctions(benchmark::State& state) {
    auto listeners = MakeListeners();
    std::vector<std::function<void(const WashHands&)>> calls;
    // The pointer is captured by value, since the loop variable is gone by the time the function
    // is called.
    for (Listener* l : listeners) calls.emplace_back([l](const WashHands& e) { l->OnWashHands(e); });
    WashHands e;
    e.withSoap = true;
    for (auto _ : state) {
        for (const auto& call : calls) call(e);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front()->washes);
}

BENCHMARK(BM_Call10StdFunctions)->Repetitions(7);
BENCHMARK(BM_Raise10Subscribers)->Repetitions(7);

}  // namespace

// Neither benchmark sets a unit, so the two best times can be divided as they are: 60 ns against
// 30 ns prints 2.00x. The line is left out when either time is not positive, which also avoids
// dividing by zero.
int main(int argc, char** argv) {
    bench::BestTimeReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double raise = reporter.Best("BM_Raise10Subscribers");
    const double direct = reporter.Best("BM_Call10StdFunctions");
    if (raise > 0 && direct > 0)
        std::printf("Raise to %d subscribers / %d direct std::function calls: %.2fx (target: at most 3x)\n",
                    kSubscribers, kSubscribers, raise / direct);
    engine::FrameLoop::Reset();
    engine::SceneManager::Reset();
    return 0;
}
