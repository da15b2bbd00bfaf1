// One frame of the whole kitchen while the chicken fries: every component's update, the tweens,
// the hand's arm, and the draw list of the kitchen camera and the in-game canvas, as the game
// builds it each frame. Reported as a share of the 16.7 ms frame budget of 60 frames per second
// (the target is under 5 %), and, because these machines are shared and noisy, also as a ratio
// against a baseline measured in the same run (std::sort of 500 random keys, as render_bench).
//
//     kitchen_frame_bench                    the benchmark
//     kitchen_frame_bench --frames N         only N kitchen frames (for valgrind --tool=callgrind
//                                            --toggle-collect='*RunKitchenFrames*': instructions / N)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "bench/BestTimeReporter.h"
#include "engine/async/FrameLoop.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Stove.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr double kFrameBudgetNs = 1e9 / 60.0;

template <class T>
T& Named(const char* name) {
    engine::SceneObject* o = engine::SceneObject::Find(name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(std::string("the kitchen has no ") + name);
    return *c;
}

// The game's start-up without a platform, the first level's first recipe, and the chicken cut,
// in the pan and frying on a lit stove.
void OpenFryingKitchen() {
    engine::Device::SetScreen(1280, 720, 96.0f);
    engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
    engine::RenderPipeline::Reset();
    engine::RenderPipeline::Install();
    velmora::GameStartup::RegisterComponents();
    velmora::GameStartup::CreatePersistentSingletons(std::nullopt);
    auto* levels = Game::Scripts::V2::LevelManager::Instance();
    levels->SetCurrentLevel(levels->AllLevels.at(0));
    engine::SceneManager::LoadScene(velmora::GameStartup::kKitchenScene);
    for (int i = 0; i < 3; ++i) engine::FrameLoop::Tick(kStep);

    auto& chicken = Named<Game::Scripts::V2::Chicken>("Chicken");
    auto& pan = Named<Game::Scripts::V2::Pan>("Pan");
    auto* hand = Game::Scripts::V2::Hand::Instance();
    chicken.Cut();
    hand->PickUpMoveableObject(&chicken);
    pan.ClickInteract(&chicken);
    Named<Game::Scripts::V2::Stove>("Stove").Toggle();
    // The camera at the stove, where the player watches the frying.
    engine::Transform* camera = engine::SceneObject::Find("Main Camera")->transform();
    camera->SetPosition({42.0f, 0.0f, -10.0f});
    for (int i = 0; i < 30; ++i) engine::FrameLoop::Tick(kStep);
    if (!chicken.IsFrying) throw std::runtime_error("the chicken does not fry");
}

void CloseKitchen() {
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
    engine::RenderPipeline::Reset();
}

// Kept out of line so that callgrind can count exactly these frames.
[[gnu::noinline]] void RunKitchenFrames(long frames) {
    for (long i = 0; i < frames; ++i) engine::FrameLoop::Tick(kStep);
}

std::vector<std::uint64_t> RandomKeys() {
    std::mt19937_64 rng(42);
    std::vector<std::uint64_t> keys(500);
    for (auto& k : keys) k = rng();
    return keys;
}

void BM_StdSort500Keys(benchmark::State& state) {
    const auto source = RandomKeys();
    std::vector<std::uint64_t> keys;
    for (auto _ : state) {
        keys = source;
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
        benchmark::ClobberMemory();
    }
}

void BM_KitchenFrameWhileFrying(benchmark::State& state) {
    OpenFryingKitchen();
    long frames = 0;
    for (auto _ : state) {
        RunKitchenFrames(1);
        benchmark::ClobberMemory();
        ++frames;
        // A frying chicken gets to 90 degrees in 50 s (3000 frames) and then stops frying: keep
        // each repetition in the frying part by starting over now and then.
        if (frames % 2400 == 0) {
            state.PauseTiming();
            CloseKitchen();
            OpenFryingKitchen();
            state.ResumeTiming();
        }
    }
    state.counters["draw_commands"] = static_cast<double>(engine::RenderPipeline::LastDrawList().size());
    CloseKitchen();
}

BENCHMARK(BM_StdSort500Keys)->Repetitions(5);
BENCHMARK(BM_KitchenFrameWhileFrying)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The packaged resources of this build, unless told otherwise; a data folder of its own.
    setenv("VELMORA_RESOURCES", VELMORA_BINARY_DIR "/resources", 0);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "velmora-kitchen-frame-bench";
    std::filesystem::create_directories(data);
    engine::PersistentData::SetDataPath(data);

    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        const long frames = std::atol(argv[2]);
        OpenFryingKitchen();
        RunKitchenFrames(frames);
        std::printf("%ld kitchen frames run\n", frames);
        CloseKitchen();
        return 0;
    }
    bench::BestTimeReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double frame = reporter.Best("BM_KitchenFrameWhileFrying");  // in its unit: microseconds
    const double sort = reporter.Best("BM_StdSort500Keys");            // nanoseconds
    if (frame > 0 && sort > 0) {
        const double frameNs = frame * 1000.0;
        std::printf(
            "Kitchen frame while frying: %.1f us = %.2f %% of the 16.7 ms frame budget (target < 5 %%)\n",
            frame, 100.0 * frameNs / kFrameBudgetNs);
        std::printf("Kitchen frame / std::sort of 500 keys (same run): %.1fx\n", frameNs / sort);
    }
    return 0;
}
