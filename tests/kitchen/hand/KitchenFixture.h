#pragma once
// A small kitchen driven through the real input path: a 1000 x 500 screen, a main camera at the
// origin seeing 20 x 10 units (50 pixels per unit), and
//
//   Counter1 (x -6)   Counter2 (x 0)   Counter3 (x 6)     a worktop of three sections, y -2..0
//     knife, bread1,    cutting board     chicken, lettuce,  (items stand at y 1.5; the board at
//     bread2                              plate               y 0.3 on the section `boardOn`)
//   Shelf (y 3.5, local z -0.5) holding Cup A, Cup B, Cup C
//   the hand resting at (0, -4) at the end of its arm; the floor; the dropped-bread button.
//
// Pointer helpers press at an object's position and release after whole frames, so a press of
// `frames` frames has been held frames * step seconds when it is released.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneRuntime.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/DroppedBreadButton.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/hand/Station.h"
#include "telemetry/GameEvent.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "tests/support/KitchenBuilding.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace kitchen_test {

using namespace Game::Scripts::V2;

using test_support::BusRecorder;

class Kitchen {
public:
    explicit Kitchen(double step = 1.0 / 60.0, const std::string& boardOn = "Counter2");
    ~Kitchen();
    Kitchen(const Kitchen&) = delete;
    Kitchen& operator=(const Kitchen&) = delete;

    // Pointer down at `at`, `frames` frames, pointer up, one frame (the release is routed in it).
    void PressFrames(engine::Vector3 at, int frames);
    void PressFrames(const engine::Component& c, int frames) {
        PressFrames(c.transform()->position(), frames);
    }
    void Tap(const engine::Component& c) { PressFrames(c, 1); }
    void TapAt(engine::Vector3 at) { PressFrames(at, 1); }
    // A press that holds `seconds` past the tap threshold (so HoldInteract runs for `seconds`).
    void Hold(const engine::Component& c, double seconds);
    // A tap with the empty hand (`offset` from the object's position) and the time for the reach
    // there and back.
    void TakeInHand(const MoveAbleObject& mo, engine::Vector3 offset = {});
    // A tap on an empty part of a counter section (below what stands on it).
    void PutOn(const CounterTop& counter) {
        TapAt(counter.transform()->position() + engine::Vector3(0, -0.7f, 0));
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const;
    double step() const { return step_; }

    test_support::LogRecorder log;
    test_support::TestWorld world;
    engine::Camera* camera = nullptr;
    BusRecorder* events = nullptr;
    Hand* hand = nullptr;
    engine::Transform* armRest = nullptr;
    engine::LineRenderer* arm = nullptr;
    CounterTop* counter1 = nullptr;
    CounterTop* counter2 = nullptr;
    CounterTop* counter3 = nullptr;
    Station* shelf = nullptr;
    std::vector<MoveAbleObject*> cups;
    CuttingBoard* board = nullptr;
    Knife* knife = nullptr;
    Chicken* chicken = nullptr;
    Lettuce* lettuce = nullptr;
    MoveAbleObject* plate = nullptr;
    Bread* bread1 = nullptr;
    Bread* bread2 = nullptr;
    Floor* floor = nullptr;
    DroppedBreadButton* droppedBreadButton = nullptr;

private:
    double step_;
};

// Raises RecipeSet for a recipe that drops bread or not (the record outlives the raise).
void AnnounceRecipe(bool dropBread);

}  // namespace kitchen_test
