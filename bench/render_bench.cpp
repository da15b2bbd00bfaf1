// Building and sorting the draw list of a scene of 500 sprites (transforms, culling, commands,
// the stable sort by layer, order and depth), against std::sort of 500 integer keys. The machines
// are shared and noisy, so the result is the ratio of the two, each taken as its best repetition
// in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BestTimeReporter.h"
#include "engine/async/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr int kSprites = 500;

std::vector<std::uint64_t> RandomKeys() {
    std::mt19937_64 rng(42);
    std::vector<std::uint64_t> keys(kSprites);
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

engine::Camera* BuildScene() {
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 11.24f;
    camera->transform()->SetPosition({0, 0, -10});
    const auto& layers = engine::SortingLayers::Names();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-18, 18), y(-10, 10), z(-1, 1);
    std::uniform_int_distribution<int> layer(0, static_cast<int>(layers.size()) - 1), order(-5, 5);
    engine::Picture white = engine::Picture::White();
    auto* root = engine::SceneObject::Create("Kitchen");
    for (int i = 0; i < kSprites; ++i) {
        // Half of them one level down, as objects on stations are.
        engine::Transform* parent = i % 2 ? root->transform() : nullptr;
        auto* s = engine::SceneObject::Create("Sprite", parent)->AddComponent<engine::SpriteRenderer>();
        s->sprite = white;
        s->sortingLayerName = layers[static_cast<std::size_t>(layer(rng))];
        s->sortingOrder = order(rng);
        s->transform()->SetPosition({x(rng), y(rng), z(rng)});
    }
    return camera;
}

void BM_BuildAndSortDrawList500Sprites(benchmark::State& state) {
    engine::Camera* camera = BuildScene();
    engine::DrawList list;
    for (auto _ : state) {
        list.Clear();
        engine::RenderPipeline::BuildCameraList(*camera, list);
        benchmark::DoNotOptimize(list.commands.data());
        benchmark::ClobberMemory();
    }
    if (list.size() != kSprites + 1) state.SkipWithError("not every sprite was drawn");
    engine::SceneManager::Reset();
}

BENCHMARK(BM_StdSort500Keys)->Repetitions(7);
BENCHMARK(BM_BuildAndSortDrawList500Sprites)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    bench::BestTimeReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
    const double build = reporter.Best("BM_BuildAndSortDrawList500Sprites");
    const double sort = reporter.Best("BM_StdSort500Keys");
    if (build > 0 && sort > 0)
        std::printf("Draw list of %d sprites (build + sort) / std::sort of %d keys: %.1fx\n", kSprites,
                    kSprites, build / sort);
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
    return 0;
}
