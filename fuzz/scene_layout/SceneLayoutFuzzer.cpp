// Layout documents: parsed, built into a scene with the engine's own components (render, physics,
// animation, UI), run for a frame, then written back out. A document that the loader refuses is a
// LayoutError; anything else that escapes, or a crash on the way, is a fault.
#include "engine/animation/AnimationComponents.h"
#include "engine/async/FrameLoop.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/LayoutError.h"
#include "engine/scene/LayoutLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIComponents.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace {

engine::HeadlessBackend& Backend() {
    static engine::HeadlessBackend* backend = [] {
        engine::Log::SetEchoToStderr(false);
        engine::RenderComponents::Register();
        engine::Physics2DComponents::Register();
        engine::AnimationComponents::Register();
        engine::ui::UIComponents::Register();
        return new engine::HeadlessBackend();
    }();
    return *backend;
}

void ResetEngine() {
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
}

void Play(std::string_view text) {
    const auto document = engine::LayoutLoader::Parse(text, "scenes/Fuzz.json");
    engine::Scene& scene = engine::SceneManager::CreateScene("Fuzz");
    const auto roots = engine::LayoutLoader::Build(document, scene);
    Backend().RunFrames(1);
    (void)engine::LayoutLoader::Write(roots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Backend();
    ResetEngine();
    try {
        Play(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const engine::LayoutError&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layout document: %s escaped: %s\n", typeid(e).name(), e.what());
        std::abort();
    }
    ResetEngine();
    return 0;
}
