#pragma once
// A fresh engine world for one test: the frame loop, the scheduler, time, every scene, input and
// pointer routing, sorting layers, tweens, the event bus and the draw state are reset when it is
// made and again when it goes. Frames are stepped with a fixed 1/60 s.
//
//     TestWorld world;
//     auto* sink = world.CreateWith<Sink>("Sink");
//     world.StepFrames(3);
//     world.StepSeconds(0.5);
#include <functional>
#include <string>
#include <string_view>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace test_support {

class TestWorld {
public:
    explicit TestWorld(double step = engine::HeadlessBackend::kDefaultStep);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void StepFrames(int frames = 1) { backend_.RunFrames(frames); }
    void StepSeconds(double seconds) { backend_.RunSeconds(seconds); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 100000) {
        return backend_.RunUntil(done, maxFrames);
    }
    engine::HeadlessBackend& backend() { return backend_; }

    // An active object in the active scene (or under `parent`).
    engine::SceneObject* CreateObject(std::string name, engine::SceneObject* parent = nullptr);
    // An object with one component of type T; answers the component.
    template <class T>
    T* CreateWith(std::string name, engine::SceneObject* parent = nullptr) {
        return CreateObject(std::move(name), parent)->template AddComponent<T>();
    }
    engine::Scene& CreateScene(std::string name) {
        return engine::SceneManager::CreateScene(std::move(name));
    }

    // Registers a scene made from layout document text (its messages name it "<name>.json") and
    // loads it.
    engine::Scene& LoadLayout(std::string name, std::string_view documentText,
                              engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    // Registers `name` as that layout document without loading it.
    void RegisterLayout(std::string name, std::string_view documentText);

private:
    engine::HeadlessBackend backend_;
};

}  // namespace test_support
