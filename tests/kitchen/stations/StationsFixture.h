#pragma once
// A kitchen of the cooking and serving stations, driven through the real input path: a 1000 x 500
// screen, a main camera at the origin seeing 20 x 10 units (50 pixels per unit), and
//
//   Fridge (x -8)       CounterTop 1 (x -3)    CountertopWithBread (x 2.5)   Stove (x 6.5)
//     chicken and         cutting board,         Bread, Bread (1) in the       Pan on it
//     lettuce on their    knife                  basket
//     shelves (closed)
//   Thermometer (-0.5, 3.5) looking at the stove; Plate (4, 3.5) on its own; TrashCan (-5.5, -3.5);
//   the hand resting at (0, -4); the serve and leave-kitchen buttons.
//
// Items are drawn at order 1 over the stations (order 0); the cut chicken keeps its 2 x 1 collider.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Lettuce.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/results/LeaveKitchenButton.h"
#include "kitchen/stations/CountertopWithBread.h"
#include "kitchen/stations/Fridge.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"
#include "kitchen/stations/ServeFoodButton.h"
#include "kitchen/stations/Stove.h"
#include "kitchen/stations/Thermometer.h"
#include "kitchen/stations/TrashBreadButton.h"
#include "kitchen/stations/TrashCan.h"
#include "telemetry/GameEvent.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "tests/support/KitchenBuilding.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace stations_test {

using namespace Game::Scripts::V2;

using test_support::BusRecorder;

class Kitchen {
public:
    Kitchen();
    ~Kitchen();
    Kitchen(const Kitchen&) = delete;
    Kitchen& operator=(const Kitchen&) = delete;

    // Pointer down at `at`, `frames` frames, pointer up, one frame (the release is routed in it).
    void PressFrames(engine::Vector3 at, int frames);
    void TapAt(engine::Vector3 at) { PressFrames(at, 1); }
    void Tap(const engine::Component& c, engine::Vector3 offset = {}) {
        TapAt(c.transform()->position() + offset);
    }
    // A press that holds `seconds` past the tap threshold.
    void Hold(const engine::Component& c, double seconds);
    // A tap with the empty hand and the time for the reach there and back.
    void TakeInHand(const MoveAbleObject& mo, engine::Vector3 offset = {});
    void ToggleStove() { TapAt(stove->transform()->position() + engine::Vector3(0, -0.6f, 0)); }
    // The pan is lifted by its handle, beside what lies in it.
    void TakePan() { TakeInHand(*pan, {2.1f, 0.0f, 0.0f}); }
    // The plate is tapped beside the places of the food.
    void TapPlate() { Tap(*plate, {2.6f, -0.2f, 0.0f}); }
    void TapFridge() { Tap(*fridge, {0.0f, -2.5f, 0.0f}); }

    // Chicken from the fridge onto the board, cut with the knife; the knife goes back on the counter.
    void CutChicken();
    // The cut chicken into the pan on the stove.
    void ChickenIntoPan();

    test_support::LogRecorder log;
    test_support::TestWorld world;
    engine::Camera* camera = nullptr;
    BusRecorder* events = nullptr;
    Hand* hand = nullptr;
    Fridge* fridge = nullptr;
    CounterTop* counter = nullptr;
    CountertopWithBread* breadCounter = nullptr;
    Stove* stove = nullptr;
    Pan* pan = nullptr;
    CuttingBoard* board = nullptr;
    Knife* knife = nullptr;
    Chicken* chicken = nullptr;
    Lettuce* lettuce = nullptr;
    Bread* bread1 = nullptr;
    Bread* bread2 = nullptr;
    Thermometer* thermometer = nullptr;
    engine::ui::Text* display = nullptr;
    Plate* plate = nullptr;
    ServeFoodButton* serveButton = nullptr;
    LeaveKitchenButton* leaveButton = nullptr;
    TrashCan* trashCan = nullptr;
    TrashBreadButton* trashBreadButton = nullptr;
    Floor* floor = nullptr;
};

}  // namespace stations_test
