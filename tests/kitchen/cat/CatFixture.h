#pragma once
// A kitchen with the cat, driven through the real input path: a 1000 x 500 screen, a main camera
// at the origin seeing 20 x 10 units (50 pixels per unit), and
//
//   Fridge (x -8)      CounterTop 1 (x -3.5)   CounterTop 2 (x 0)   CounterTop 3 (x 3.5)   Shelf (7.5, 2)
//     chicken on its     cutting board            empty                 empty                 spray, bread
//     shelf (closed)
//   the hand resting at (0, -4); the cat waiting out of sight above the kitchen (0, 9); the
//   dropped-bread button (inactive); a screen canvas (reference 1000 x 500, scale 1) with the
//   cat's discard button (inactive, top right) and the screen-edge indicator.
//
// Each counter section has three places for dirt; the cat leaves two hairs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/cat/CatDiscardButton.h"
#include "kitchen/cat/DisturbanceIcon.h"
#include "kitchen/cat/MirrelCat.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/DroppedBreadButton.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Station.h"
#include "kitchen/level/Recipe.h"
#include "kitchen/sink/CleaningSpray.h"
#include "kitchen/stations/Fridge.h"
#include "telemetry/GameEvent.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "tests/support/KitchenBuilding.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TestWorld.h"

namespace cat_test {

using namespace Game::Scripts::V2;

using test_support::BusRecorder;

class CatKitchen {
public:
    CatKitchen();
    ~CatKitchen();
    CatKitchen(const CatKitchen&) = delete;
    CatKitchen& operator=(const CatKitchen&) = delete;

    // The recipe manager's announcement of a recipe with the cat's fields.
    void SetRecipe(bool catAppear, int pickedUpObject, int putDownObject = 0, int putDownOnObject = 0);

    // Pointer down at `at`, `frames` frames, pointer up, one frame (the release is routed in it).
    void PressFrames(engine::Vector3 at, int frames);
    void TapAt(engine::Vector3 at) { PressFrames(at, 1); }
    void Tap(const engine::Component& c, engine::Vector3 offset = {}) {
        TapAt(c.transform()->position() + offset);
    }
    // A press that holds `seconds` past the tap threshold.
    void Hold(const engine::Component& c, double seconds, engine::Vector3 offset = {});
    // A tap with the empty hand and the time for the reach there and back.
    void TakeInHand(const engine::Component& c, engine::Vector3 offset = {});
    // A tap in the middle of a screen element.
    void TapScreen(const engine::ui::RectTransform& rect);
    void TakeChickenFromFridge();

    // The section the cat lies on (null when none).
    CounterTop* CatSection() const;
    int HairsShown(const CounterTop& section) const;

    test_support::LogRecorder log;
    test_support::TestWorld world;
    Recipe recipe;
    engine::Camera* camera = nullptr;
    BusRecorder* events = nullptr;
    Hand* hand = nullptr;
    Fridge* fridge = nullptr;
    std::vector<CounterTop*> sections;
    CuttingBoard* board = nullptr;
    Station* shelf = nullptr;
    CleaningSpray* spray = nullptr;
    Chicken* chicken = nullptr;
    Bread* bread = nullptr;
    Floor* floor = nullptr;
    MirrelCat* cat = nullptr;
    CatDiscardButton* discardButton = nullptr;
    DisturbanceIcon* icon = nullptr;
    DroppedBreadButton* breadButton = nullptr;
};

}  // namespace cat_test
