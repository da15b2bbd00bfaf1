/*
 * Shared ground for the pointer tests: small components that write down the events they receive,
 * and a fixture that builds the scene they stand in. A test places components with At, converts
 * world points to pixels with Screen, simulates input, steps the world and compares the recorded
 * strings. The record is one list for the whole program, emptied when a fixture is constructed, so
 * a test with several phases clears it between them.
 */
#pragma once
// A fresh world with input routing installed, a 1000 x 500 screen and a main camera at the origin
// seeing 20 x 10 units (50 pixels per unit, the origin at screen (500, 250)). Handlers record
// what they get in `events` as "object:event".
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "tests/support/TestWorld.h"

namespace input_test {

// Being inline, this is a single vector shared by all sources that include the header, in order of
// arrival across objects.
inline std::vector<std::string> events;

inline void Note(const engine::Component& c, const std::string& what) {
    events.push_back(c.name() + ":" + what);
}

struct Pressable : engine::Component,
                   engine::IPointerDownHandler,
                   engine::IPointerUpHandler,
                   engine::IPointerClickHandler {
    bool throwOnDown = false;
    void OnPointerDown(engine::PointerEventData&) override {
        Note(*this, "down");
        // Thrown after the note is taken, so a failing handler still leaves its "down" in the
        // record.
        if (throwOnDown) throw std::runtime_error("broken handler");
    }
    void OnPointerUp(engine::PointerEventData&) override { Note(*this, "up"); }
    void OnPointerClick(engine::PointerEventData& e) override {
        // The click count is part of the text: a second quick click reads "click2".
        Note(*this, "click" + std::to_string(e.clickCount));
    }
};

// Declares the drag handlers but none for presses, so it can stand as a parent behind a Pressable
// and show which object gets which event.
struct Draggable : engine::Component,
                   engine::IBeginDragHandler,
                   engine::IDragHandler,
                   engine::IEndDragHandler {
    void OnBeginDrag(engine::PointerEventData&) override { Note(*this, "begin"); }
    void OnDrag(engine::PointerEventData&) override { Note(*this, "drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note(*this, "end"); }
};

struct Hoverable : engine::Component, engine::IPointerEnterHandler, engine::IPointerExitHandler {
    void OnPointerEnter(engine::PointerEventData&) override { Note(*this, "enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note(*this, "exit"); }
};

// Overrides the Component handler without declaring it.
struct Undeclared : engine::Component {
    // OnPointerUp is not overridden, so a click on this component records "down" and "click" with
    // no "up" between them.
    void OnPointerDown(engine::PointerEventData&) override { Note(*this, "down"); }
    void OnPointerClick(engine::PointerEventData&) override { Note(*this, "click"); }
};

class InputFixture : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world already exists when input is installed
    // and the camera is created.
    InputFixture() {
        events.clear();
        engine::Input::Install();
        // At 96 dpi one CSS pixel equals one screen pixel, which keeps the distances in the tests
        // simple.
        engine::Device::SetScreen(1000, 500, 96.0f);
        camera = world.CreateWith<engine::Camera>("Main Camera");
        camera->gameObject()->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
    }
    // The screen facts are static and outlive the fixture, so they are put back for the tests that
    // follow.
    ~InputFixture() override { engine::Device::ResetFacts(); }

    // A one-unit box collider at a world position, with a component T.
    template <class T>
    T* At(const std::string& name, engine::Vector2 position, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = world.CreateObject(name, parent);
        // Sets the world position after parenting, so a child lands at the given point wherever
        // its parent is.
        o->transform()->SetPosition({position.x, position.y, 0});
        o->AddComponent<engine::BoxCollider2D>();
        return o->AddComponent<T>();
    }

    // Screen y grows upwards like world y. For example, (2, 1) becomes (600, 300) and (-3, 0)
    // becomes (350, 250).
    static engine::Vector2 Screen(engine::Vector2 world) { return {500 + world.x * 50, 250 + world.y * 50}; }

    test_support::TestWorld world;
    engine::Camera* camera = nullptr;
};

}  // namespace input_test
