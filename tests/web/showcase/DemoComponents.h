#pragma once
// The two components the demo layout (resources/scenes/Demo.json) is made of; the showcase page
// registers them so that it can show that layout too ("?scene=Demo").
#include "engine/async/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace demo {

// Turns its object at a steady rate.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = 0.0f;
    void Fields(engine::FieldVisitor& v) override { v.Field("degreesPerSecond", degreesPerSecond); }

protected:
    void Update() override {
        transform()->SetLocalRotation(transform()->localRotation() +
                                      degreesPerSecond * engine::Time::deltaTime());
    }
};

// Keeps its object at an offset from another one, after that one has moved this frame.
class Follower : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("offset", offset);
    }

protected:
    void LateUpdate() override {
        if (auto* t = target.Get()) transform()->SetPosition(t->position() + offset);
    }
};

}  // namespace demo
