#pragma once
// Plays the kitchen scene "MainScene 1" through the real input path, addressing objects by their
// fixed names ("Chicken", "CounterTop 2", "WashHandsButton", ...), as a player would:
//
//     test_support::KitchenDriver k(world);
//     k.TakeInHand("Chicken");        // taps it with the empty hand and waits until the hand is back
//     k.Tap("CuttingBoard");          // puts it down there
//     k.Hold("Chicken", 10.5);        // presses and keeps the pointer down for 10.5 s past the tap
//
// A world object is pressed at the middle of its collider (plus an offset in world units), a
// screen object at the middle of its rect. Before a world object is pressed the camera is moved to
// the station that shows it: through the navigation bar when the kitchen has one (as a player's
// click on the strip), else directly.
//
// Header only: it needs the kitchen and menus libraries, which the shared harness does not link.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/hand/MoveAbleObject.h"
#include "menus/NavigationBar.h"
#include "tests/support/TestWorld.h"

namespace test_support {

class KitchenDriver {
public:
    explicit KitchenDriver(TestWorld& world) : world_(world) {}

    // Every object of the loaded scenes named `name`, active or not.
    static std::vector<engine::SceneObject*> FindAll(std::string_view name) {
        std::vector<engine::SceneObject*> found;
        engine::SceneManager::ForEachObject([&](engine::SceneObject& o) {
            if (o.name() == name) found.push_back(&o);
            return true;
        });
        return found;
    }
    // The one active object named `name`; throws when there is none or more than one.
    static engine::SceneObject& Find(std::string_view name) {
        engine::SceneObject* only = nullptr;
        for (engine::SceneObject* o : FindAll(name)) {
            if (!o->activeInHierarchy()) continue;
            if (only)
                throw std::runtime_error("more than one active object named \"" + std::string(name) + "\"");
            only = o;
        }
        if (!only) throw std::runtime_error("no active object named \"" + std::string(name) + "\"");
        return *only;
    }
    template <class T>
    static T& Get(std::string_view name) {
        T* c = Find(name).GetComponent<T>();
        if (!c) throw std::runtime_error("\"" + std::string(name) + "\" has no such component");
        return *c;
    }

    static engine::Camera& MainCamera() {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) throw std::runtime_error("the kitchen has no main camera");
        return *cam;
    }
    static Game::Scripts::V2::Hand& TheHand() {
        auto* hand = Game::Scripts::V2::Hand::Instance();
        if (!hand) throw std::runtime_error("the kitchen has no hand");
        return *hand;
    }

    // World bounds of what is drawn of the object and its children (the collider when nothing is).
    static engine::RectF WorldBounds(const engine::SceneObject& o) {
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        std::function<void(const engine::Transform&)> add = [&](const engine::Transform& t) {
            if (!t.gameObject()->activeInHierarchy()) return;
            for (auto* r : t.gameObject()->GetComponents<engine::Renderer>()) {
                if (!r->enabled()) continue;
                engine::RectF b = r->bounds();
                if (b.width <= 0.0f && b.height <= 0.0f) continue;
                x0 = std::min(x0, b.x), y0 = std::min(y0, b.y), x1 = std::max(x1, b.xMax()),
                y1 = std::max(y1, b.yMax());
            }
            for (const engine::Transform* child : t.children()) add(*child);
        };
        add(*o.transform());
        if (x1 < x0)
            if (auto* c = o.GetComponent<engine::Collider2D>()) return c->bounds();
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The object's place on the screen: its rect for a screen object, else its drawn bounds.
    static engine::RectF ScreenRect(const engine::SceneObject& o) {
        if (auto* rect = dynamic_cast<const engine::ui::RectTransform*>(o.transform())) {
            auto c = rect->GetWorldCorners();
            return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
        }
        const engine::RectF w = WorldBounds(o);
        const engine::Camera& cam = MainCamera();
        engine::Vector3 a = cam.WorldToScreenPoint({w.x, w.y, 0.0f});
        engine::Vector3 b = cam.WorldToScreenPoint({w.xMax(), w.yMax(), 0.0f});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // Where a press on the object lands: the middle of its rect; for a world object the middle of
    // its collider plus `offset`, or, when something else lies on top there (food on the plate),
    // the point of its collider nearest that where the object itself is the first hit, as a
    // player taps the part of the plate that shows.
    static engine::Vector2 ScreenPoint(const engine::SceneObject& o, engine::Vector2 offset = {}) {
        if (dynamic_cast<const engine::ui::RectTransform*>(o.transform())) return ScreenRect(o).center();
        const engine::Camera& cam = MainCamera();
        auto toScreen = [&cam](engine::Vector2 w) {
            engine::Vector3 s = cam.WorldToScreenPoint({w.x, w.y, 0.0f});
            return engine::Vector2{s.x, s.y};
        };
        auto* c = o.GetComponent<engine::Collider2D>();
        if (!c || !c->enabled()) return toScreen(o.transform()->position().xy() + offset);
        const engine::RectF b = c->bounds();
        const engine::Vector2 aim = b.center() + offset;
        if (IsFirstHit(o, toScreen(aim))) return toScreen(aim);
        engine::Vector2 best = aim;
        float bestDistance = std::numeric_limits<float>::max();
        constexpr int kSteps = 12;
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; j <= kSteps; ++j) {
                const engine::Vector2 w{b.x + b.width * (0.02f + 0.96f * i / kSteps),
                                        b.y + b.height * (0.02f + 0.96f * j / kSteps)};
                const float d = (w.x - aim.x) * (w.x - aim.x) + (w.y - aim.y) * (w.y - aim.y);
                if (d < bestDistance && IsFirstHit(o, toScreen(w))) bestDistance = d, best = w;
            }
        return toScreen(best);
    }
    static bool IsFirstHit(const engine::SceneObject& o, engine::Vector2 screen) {
        auto hits = engine::EventSystem::RaycastAll(screen);
        return !hits.empty() && hits.front().gameObject == &o;
    }

    // The focus point whose station shows `o`: the one nearest it in x.
    static Game::Scripts::V2::FocusPoint* FocusPointFor(const engine::SceneObject& o) {
        const float x = WorldBounds(o).center().x;
        Game::Scripts::V2::FocusPoint* best = nullptr;
        engine::SceneManager::ForEachObject([&](engine::SceneObject& s) {
            if (auto* fp = s.GetComponent<Game::Scripts::V2::FocusPoint>(); fp && s.activeInHierarchy())
                if (!best || std::fabs(fp->transform()->position().x - x) <
                                 std::fabs(best->transform()->position().x - x))
                    best = fp;
            return true;
        });
        return best;
    }
    // Moves the camera to the focus point `fp` and waits until it is there.
    void FocusOn(const Game::Scripts::V2::FocusPoint& fp) {
        engine::Transform* cam = MainCamera().transform();
        const float x = fp.transform()->position().x;
        if (std::fabs(cam->position().x - x) < 1e-3f) return;
        if (auto* bar = engine::FindFirstObjectByType<NavigationBar>()) {
            bar->MoveToStationNearest(x);
            world_.StepUntil([bar] { return !bar->CameraMoving(); }, 600);
            world_.StepFrames(1);
            return;
        }
        engine::Vector3 p = cam->position();
        p.x = x;
        cam->SetPosition(p);
        world_.StepFrames(1);
    }
    // The camera goes to the station of the object unless the object is already fully in view.
    void Show(const engine::SceneObject& o) {
        if (dynamic_cast<const engine::ui::RectTransform*>(o.transform())) return;
        if (InView(o)) return;
        if (auto* fp = FocusPointFor(o)) FocusOn(*fp);
    }
    static bool InView(const engine::SceneObject& o) {
        const engine::RectF r = ScreenRect(o);
        const engine::Camera& cam = MainCamera();
        const engine::RectF screen = cam.pixelRect();
        return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.xMax() <= screen.xMax() + 0.5f &&
               r.yMax() <= screen.yMax() + 0.5f;
    }

    // A tap: pointer down, one frame, pointer up, one frame (the release is routed in it).
    void Tap(std::string_view name, engine::Vector2 offset = {}) { Tap(Find(name), offset); }
    void Tap(engine::SceneObject& o, engine::Vector2 offset = {}) {
        WaitForHand();
        Show(o);
        const engine::Vector2 at = ScreenPoint(o, offset);
        engine::Input::SimulatePointerDown(at);
        world_.StepFrames(1);
        engine::Input::SimulatePointerUp(at);
        world_.StepFrames(1);
    }
    // Keeps the pointer down on the object for `seconds` past the tap threshold, then releases.
    void Hold(std::string_view name, double seconds, engine::Vector2 offset = {}) {
        engine::SceneObject& o = Find(name);
        WaitForHand();
        Show(o);
        const engine::Vector2 at = ScreenPoint(o, offset);
        engine::Input::SimulatePointerDown(at);
        world_.StepSeconds(Game::Scripts::V2::InteractableObject::kHoldThreshold + seconds);
        engine::Input::SimulatePointerUp(at);
        world_.StepFrames(2);
    }
    // A tap with the empty hand on a movable object; waits until the hand has fetched it and is back.
    void TakeInHand(std::string_view name, engine::Vector2 offset = {}) {
        Tap(name, offset);
        WaitForHand();
    }
    // Until no reach is under way (at most `seconds`).
    void WaitForHand(double seconds = 5.0) {
        auto& hand = TheHand();
        world_.StepUntil([&hand] { return !hand.isMovingHandToObject; }, static_cast<int>(seconds * 60.0));
    }
    // The name of what the hand holds ("" when empty).
    static std::string Held() {
        auto* held = TheHand().ItemInHand.Get();
        return held ? held->name() : std::string();
    }

private:
    TestWorld& world_;
};

}  // namespace test_support
