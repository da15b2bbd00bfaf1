#pragma once
// What the code-built test kitchens share: a recorder of bus events, the small builders that make
// an object with a picture and a collider, and a press through the real input path. The engine's
// global state is reset by the test world.
//
//     using namespace test_support::kitchen;
//     auto* o = Object("Plate", {4, 3.5f, 0});
//     Sprite(*o, "art/kitchen/plate", 1);
//     Box(*o, {3, 1});
//     PressFor(world, *camera, o->transform()->position(), 1);  // a tap
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "telemetry/GameEvent.h"
#include "telemetry/QEventManager.h"
#include "tests/support/TestWorld.h"

namespace test_support {

// Keeps a copy of every raised event of the classes it listens to, in order.
class BusRecorder : public engine::Component {
public:
    template <class T>
    void Listen() {
        QEventManager::instance().AddListener<T>(this, &BusRecorder::On<T>);
    }
    template <class T>
    void On(const T& e) {
        events_.push_back({std::type_index(typeid(T)), std::make_shared<T>(e)});
    }
    template <class T>
    std::vector<T> All() const {
        std::vector<T> out;
        for (const auto& entry : events_)
            if (entry.type == std::type_index(typeid(T))) out.push_back(static_cast<const T&>(*entry.event));
        return out;
    }
    template <class T>
    int Count() const {
        return static_cast<int>(All<T>().size());
    }
    void Clear() { events_.clear(); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<GameEvent> event;
    };
    std::vector<Entry> events_;
};

namespace kitchen {

inline engine::SceneObject* Object(const std::string& name, engine::Vector3 world,
                                   engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent->transform() : nullptr);
    o->transform()->SetPosition(world);
    return o;
}

inline engine::SpriteRenderer* Sprite(engine::SceneObject& o, const char* picture, int order = 0) {
    auto* sr = o.AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(picture);
    sr->sortingOrder = order;
    return sr;
}

inline void Box(engine::SceneObject& o, engine::Vector2 size) {
    o.AddComponent<engine::BoxCollider2D>()->size = size;
}

// An object with a picture and a box collider, and one component of type T; answers the component.
template <class T>
T* Item(const std::string& name, engine::Vector3 world, engine::Vector2 size, const char* picture,
        engine::SceneObject* parent = nullptr, int order = 1) {
    engine::SceneObject* o = Object(name, world, parent);
    Sprite(*o, picture, order);
    Box(*o, size);
    return o->AddComponent<T>();
}

// A child at a local place (a shelf slot, an inventory position).
inline engine::Transform* Marker(const std::string& name, engine::SceneObject& parent, engine::Vector3 local,
                                 float rotation = 0.0f, engine::Vector3 scale = engine::Vector3::one()) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition(local);
    o->transform()->SetLocalRotation(rotation);
    o->transform()->SetLocalScale(scale);
    return o->transform();
}

// Pointer down at the world point `at`, `frames` frames, pointer up, one frame (the release is
// routed in it): a press of `frames` frames has been held frames * step seconds when released.
inline void PressFor(TestWorld& world, const engine::Camera& camera, engine::Vector3 at, int frames) {
    const engine::Vector3 s = camera.WorldToScreenPoint(at);
    engine::Input::SimulatePointerDown({s.x, s.y});
    world.StepFrames(frames);
    engine::Input::SimulatePointerUp({s.x, s.y});
    world.StepFrames(1);
}

}  // namespace kitchen
}  // namespace test_support
