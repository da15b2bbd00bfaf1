/*
 * Supplies components whose effects a scene test can check from outside: some append to a journal,
 * one covers the field kinds, and others move their own transform. The journal is a single static
 * shared by Recorder and QuietRecorder, so entries outlive a world until a test clears them. The
 * Fields methods hand each listed member to a visitor under a string key, and the visitor decides
 * what happens to it. RegisterTestTypes ties the classes to their names and must run before a
 * lookup by name can find them.
 */
#pragma once
// Components the scene tests build with. Every one is registered by name (RegisterTestTypes).
#include <string>
#include <vector>

#include "engine/async/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace scene_test {

// Writes "<object>.<event>" for every notification into one shared journal.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    // Counts for this one component, while the journal mixes the entries of all recorders.
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { Journal().push_back(name() + "." + what); }
};

// Only the notifications that matter for destruction and activation.
class QuietRecorder : public engine::Component {
protected:
    // Writes into Recorder's journal rather than one of its own, so the order of events across
    // both component types can be compared.
    void OnEnable() override { Recorder::Journal().push_back(name() + ".OnEnable"); }
    void OnDisable() override { Recorder::Journal().push_back(name() + ".OnDisable"); }
    void OnDestroy() override { Recorder::Journal().push_back(name() + ".OnDestroy"); }
};

// The values have gaps, so position and value differ: Busy is second in the list but has the value
// 3. Code that confuses the two gives a wrong Mood.
enum class Mood { Calm = 0, Busy = 3, Frantic = 7 };
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Busy, "Busy"}, {Mood::Frantic, "Frantic"})

enum class Plain { Zero = 0, One = 1 };

// Not a component: Fields is an ordinary non-virtual member here, and Gadget uses Slot as the
// element type of a vector to cover nested fields.
struct Slot {
    std::string label;
    engine::Vector3 offset;
    void Fields(engine::FieldVisitor& v) {
        v.Field("label", label);
        v.Field("offset", offset);
    }
};

// One field of every supported kind.
class Gadget : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string title;
    engine::Vector2 size;
    engine::Vector3 offset;
    engine::Color tint = engine::Color::white();
    Mood mood = Mood::Calm;
    // Plain has no ENGINE_ENUM_NAMES entry, unlike Mood, so the two fields cover an enum with
    // names and one without.
    Plain plain = Plain::Zero;
    std::vector<int> numbers;
    std::vector<Slot> slots;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Gadget> partner;
    std::vector<engine::Ref<engine::SceneObject>> others;
    // What the references were when Awake ran (they must be set by then).
    bool partnerSetAtAwake = false;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("big", big);
        v.Field("speed", speed);
        v.Field("precise", precise);
        v.Field("title", title);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("mood", mood);
        v.Field("plain", plain);
        v.Field("numbers", numbers);
        v.Field("slots", slots);
        v.Field("target", target);
        v.Field("anchor", anchor);
        v.Field("partner", partner);
        v.Field("others", others);
    }

protected:
    // Takes a snapshot. A partner assigned after Awake leaves the flag false, which is how a late
    // reference shows up.
    void Awake() override { partnerSetAtAwake = static_cast<bool>(partner); }
};

// The demo layout's two component types.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = 0.0f;
    void Fields(engine::FieldVisitor& v) override { v.Field("degreesPerSecond", degreesPerSecond); }

protected:
    void Update() override {
        // Scaling by the frame time makes the speed independent of frame rate: 90 degrees per
        // second over a 0.5 s frame adds 45 degrees.
        transform()->SetLocalRotation(transform()->localRotation() +
                                      degreesPerSecond * engine::Time::deltaTime());
    }
};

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
        // With no target the follower stays where it is. The offset is added in world axes, so the
        // target's rotation and scale do not affect it: a target at (1, 2, 0) with offset (0, 3,
        // 0) gives (1, 5, 0).
        if (auto* t = target.Get()) transform()->SetPosition(t->position() + offset);
    }
};

inline void RegisterTestTypes() {
    engine::ComponentRegistry::Register<Recorder>("Recorder");
    engine::ComponentRegistry::Register<QuietRecorder>("QuietRecorder");
    engine::ComponentRegistry::Register<Gadget>("Gadget");
    engine::ComponentRegistry::Register<Spinner>("Spinner");
    engine::ComponentRegistry::Register<Follower>("Follower");
}

}  // namespace scene_test
