#include "tests/support/TestWorld.h"

#include "engine/async/FrameLoop.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/LayoutLoader.h"
#include "engine/scene/Transform.h"

namespace test_support {

namespace {
void ResetEngine() {
    // Scenes first, while the frame loop still stands (their OnDestroy may use it). The frame
    // loop's reset also resets what registered with it: input and pointer routing, sorting
    // layers, tweens and the game's event bus.
    engine::SceneManager::Reset();
    engine::FrameLoop::Reset();
    // The draw state is left alone by a frame-loop reset (the game's own shutdown has one while
    // its window still stands): a test world starts drawing to a fresh recording backend.
    engine::RenderPipeline::Reset();
}
}  // namespace

TestWorld::TestWorld(double step) : backend_(step) {
    ResetEngine();
}

TestWorld::~TestWorld() {
    // Runs before backend_ is destroyed, because members go only after the destructor body.
    ResetEngine();
}

engine::SceneObject* TestWorld::CreateObject(std::string name, engine::SceneObject* parent) {
    return engine::SceneObject::Create(std::move(name), parent ? parent->transform() : nullptr);
}

void TestWorld::RegisterLayout(std::string name, std::string_view documentText) {
    // Parsed first, because the next statement moves `name` away.
    auto document = engine::LayoutLoader::Parse(documentText, name + ".json");
    engine::SceneManager::RegisterScene(
        std::move(name), [document](engine::Scene& scene) { engine::LayoutLoader::Build(document, scene); });
}

engine::Scene& TestWorld::LoadLayout(std::string name, std::string_view documentText,
                                     engine::LoadSceneMode mode) {
    RegisterLayout(name, documentText);
    return engine::SceneManager::LoadScene(name, mode);
}

}  // namespace test_support
