/*
 * Builds a complete small kitchen in code and plays it through simulated presses. The constructor
 * sets up input, screen, camera and event recorder, then creates and wires the stations, items,
 * buttons and arm, and fills the fridge and basket last. The gestures go through PressFrames,
 * which takes a world position, so they depend on where things lie at that moment. They also share
 * the state of the hand and of the fridge door, so the order of calls matters. The destructor
 * turns logged warnings and errors into test failures.
 */
#include "tests/kitchen/stations/StationsFixture.h"
#include "tests/support/KitchenBuilding.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/UIBuilder.h"
#include "kitchen/food/CutOverTime.h"
#include "kitchen/hand/InteractionComponents.h"
#include "kitchen/stations/StationComponents.h"

namespace stations_test {
namespace {

using namespace test_support::kitchen;

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// Creates a station without a parent at drawing order 0. The position field set here is the
// location code that the tests compare with LocationEnum, not the place in the world, which is the
// world argument.
template <class T>
T* Place(const std::string& name, engine::Vector3 world, engine::Vector2 size, const char* picture,
         Location location) {
    T* station = Item<T>(name, world, size, picture, nullptr, 0);
    station->position = static_cast<int>(location);
    return station;
}

// Gives the food a cutting time of 1 second, so that the 1.1 second holds of the helpers finish a
// cut with a little to spare. Raising it means raising those holds too.
void QuickCut(MoveAbleObject& food) {
    auto* cutting = food.gameObject()->AddComponent<CutOverTime>();
    cutting->cuttingTime = 1.0f;
}

}  // namespace

Kitchen::Kitchen() {
    InteractionComponents::Register();
    StationComponents::Register();
    engine::Input::Install();
    // Together with the orthographic size of 5 this fixes the scale: 500 pixels show 10 units, so
    // one unit is 50 pixels. The fridge at x -8 is thus 400 pixels left of the middle. Changing
    // one without the other moves the screen point of the taps.
    engine::Device::SetScreen(1000, 500, 96.0f);

    camera = world.CreateWith<engine::Camera>("Main Camera");
    camera->gameObject()->SetTag("MainCamera");
    camera->orthographicSize = 5.0f;
    camera->transform()->SetPosition({0, 0, -10});
    // Recording begins before the first station exists, so events raised while the kitchen is
    // built are counted as well. Tests that count only their own steps call Clear first.
    events = world.CreateWith<BusRecorder>("Bus recorder");
    events->Listen<InteractEvent>();
    events->Listen<PutDownObjectFromHand>();
    events->Listen<FridgeDoor>();
    events->Listen<TurnOnStove>();
    events->Listen<ActivateThermometer>();
    events->Listen<ThermometerEvent>();
    events->Listen<TemperatureCheckedAndDoneEvent>();
    events->Listen<ServeMeal>();
    events->Listen<ObjectThrownOut>();

    {
        // The batch lasts until the closing brace, so the objects and the references between them
        // are set up inside it. The first items go into the fridge and basket only after it has
        // ended.
        engine::LifecycleBatch batch;

        // Spans y -2 to 4. TapFridge presses at y -1.5, near the bottom, to stay clear of the food
        // on the shelves. Moving a shelf down or making the fridge smaller can break that tap.
        fridge = Place<Fridge>("Fridge", {-8.0f, 1.0f, 0.0f}, {3.6f, 6.0f}, "art/kitchen/fridge",
                               Location::FRIDGE);
        auto* door = fridge->gameObject()->AddComponent<engine::Animator>();
        door->SetControllerPath("animation/fridge/Fridge");
        fridge->chickenPosition = Marker("Chicken shelf", *fridge->gameObject(), {0.0f, 1.5f, -0.1f});
        fridge->lettucePosition = Marker("Lettuce shelf", *fridge->gameObject(), {0.0f, -0.5f, -0.1f});

        counter = Place<CounterTop>("CounterTop 1", {-3.0f, -1.0f, 0.0f}, {4.0f, 2.0f},
                                    "art/kitchen/counter_top", Location::COUNTER_TOP_1);
        // The board's lower edge is at y 0, exactly the top edge of the counter, so the two do not
        // overlap and a tap belongs clearly to one of them.
        board = Item<CuttingBoard>("CuttingBoard", {-3.0f, 0.3f, 0.0f}, {3.0f, 0.6f},
                                   "art/kitchen/cutting_board", counter->gameObject(), 0);
        // Lies from y 1.25 upwards, well above the board, whose top is at 0.6, so a tap on the
        // middle of the empty board does not pick up the knife.
        knife = Item<Knife>("Knife", {-4.2f, 1.5f, 0.0f}, {1.2f, 0.5f}, "art/kitchen/knife",
                            counter->gameObject());

        breadCounter = Place<CountertopWithBread>("CountertopWithBread", {2.5f, -1.0f, 0.0f}, {3.0f, 2.0f},
                                                  "art/kitchen/counter_top", Location::COUNTER_TOP_2);
        breadCounter->breadPos1 = Marker("Basket 1", *breadCounter->gameObject(), {-0.7f, 1.2f, 0.0f});
        breadCounter->breadPos2 = Marker("Basket 2", *breadCounter->gameObject(), {0.7f, 1.2f, 0.0f});
        // The neighbours are linked by hand and in both directions. The 2 units of space between
        // the two counters play no part in this.
        counter->rightNeighbour = breadCounter;
        breadCounter->leftNeighbour = counter;

        stove = Place<Stove>("Stove", {6.5f, -1.0f, 0.0f}, {3.0f, 2.0f}, "art/kitchen/stove",
                             Location::STOVE_TOP);
        engine::SceneObject* glow = Object("Hob glow", {6.5f, 0.0f, 0.0f}, stove->gameObject());
        Sprite(*glow, "art/kitchen/stove", 0);
        stove->inductionObject = glow;
        // Reaches from x 4.1 to 8.9. Chicken of width 2 around the meat place ends near x 7.2, so
        // the handle tap at x 8.6 hits the pan alone. The pan's lower edge is at y -0.1, which
        // leaves the stove free for the tap of ToggleStove at y -1.6.
        pan = Item<Pan>("Pan", {6.5f, 0.3f, 0.0f}, {4.8f, 0.8f}, "art/kitchen/pan", stove->gameObject(), 0);
        pan->meatTransform = Marker("Meat", *pan->gameObject(), {-0.3f, 0.3f, 0.0f});

        // The food is created at y -8, below the visible area that ends at y -5. It cannot be
        // tapped there and comes into play only when it is added to the fridge or basket at the
        // end.
        chicken = Item<Chicken>("Chicken", {0.0f, -8.0f, 0.0f}, {2.0f, 1.0f}, "art/food/chicken_raw");
        engine::SceneObject* pieces = engine::SceneObject::Create("Cut pieces", chicken->transform());
        // The cut pieces start inactive, so that the chicken begins whole.
        pieces->SetActive(false);
        chicken->cutRawChicken = pieces;
        engine::SceneObject* meat = engine::SceneObject::Create("Meat", pieces->transform());
        chicken->rawMeat = Sprite(*meat, "art/food/chicken_cut", 1);
        chicken->cutMeatBoneSpritesList = {chicken->rawMeat};
        QuickCut(*chicken);
        lettuce = Item<Lettuce>("Lettuce", {1.0f, -8.0f, 0.0f}, {1.2f, 1.0f}, "art/food/lettuce");
        lettuce->cutSprite = engine::Picture::Load("art/food/lettuce_cut");
        QuickCut(*lettuce);
        bread1 = Item<Bread>("Bread", {2.0f, -8.0f, 0.0f}, {0.9f, 0.9f}, "art/food/bread");
        // The name matters: the plate drops the number in brackets, so this slice counts as the
        // same kind as the first one.
        bread2 = Item<Bread>("Bread (1)", {3.0f, -8.0f, 0.0f}, {0.9f, 0.9f}, "art/food/bread");
        for (Bread* b : {bread1, bread2}) {
            b->cutBreadSprite = engine::Picture::Load("art/food/bread_cut");
            b->droppedBreadSprite = engine::Picture::Load("art/food/bread_dropped");
            b->droppedCutBreadSprite = engine::Picture::Load("art/food/bread_cut_dropped");
            auto* animator = b->gameObject()->AddComponent<engine::Animator>();
            animator->SetControllerPath("animation/bread/Bread");
            animator->SetEnabled(false);
            b->animator = animator;
            // A test that needs a fallen slice sets IsDropped itself instead of letting one drop.
            b->shouldDrop = false;
            QuickCut(*b);
        }
        // Each slice refers to the other, so this has to wait until both exist.
        bread1->otherBread = bread2;
        bread2->otherBread = bread1;

        thermometer = Item<Thermometer>("Thermometer", {-0.5f, 3.5f, 0.0f}, {0.8f, 2.0f},
                                        "art/kitchen/thermometer", nullptr, 0);
        thermometer->stove = stove;
        thermometer->needleInFryableOffSet = {0.2f, 0.4f, 0.0f};
        engine::SceneObject* needle = Object("Needle", {0.0f, 0.0f, 0.0f}, thermometer->gameObject());
        // Replaces the place given at creation: the needle now hangs 3 units left of the
        // thermometer, away from the body and its tap area.
        needle->transform()->SetLocalPosition({-3.0f, 0.0f, 0.0f});
        thermometer->meatNeedle = needle;
        thermometer->needleTopAttatchment = Marker("Needle top", *needle, {0.0f, 0.5f, 0.0f});
        thermometer->thermometerWireAttatchmentPosition =
            Marker("Wire start", *thermometer->gameObject(), {0.0f, -1.0f, 0.0f});
        thermometer->idleNeedleWire = Object("Idle wire", {-0.5f, 2.0f, 0.0f}, thermometer->gameObject());
        engine::SceneObject* wire = Object("Wire", {0.0f, 0.0f, 0.0f}, thermometer->gameObject());
        auto* line = wire->AddComponent<engine::LineRenderer>();
        // Two points, one for each end of the wire. The line starts switched off, with the
        // separate idle wire object beside it.
        line->SetPositionCount(2);
        line->SetEnabled(false);
        thermometer->wireLineRenderer = line;
        display = engine::ui::UIBuilder::Create("Display", thermometer->transform())
                      ->gameObject()
                      ->AddComponent<engine::ui::Text>();
        display->SetText(Thermometer::kIdleDisplay);
        thermometer->temperature = display;

        // The plate reaches from x 1 to 7 and its food places are at x 3, 4 and 5. Lettuce, 1.2
        // wide, ends at x 5.6, so TapPlate at x 6.6 touches the plate and not the food, even when
        // the plate is full.
        plate = Item<Plate>("Plate", {4.0f, 3.5f, 0.0f}, {6.0f, 0.8f}, "art/kitchen/plate", nullptr, 0);
        plate->meatTransform = Marker("Meat place", *plate->gameObject(), {-1.0f, 0.2f, 0.0f});
        plate->vegetableTransform = Marker("Vegetable place", *plate->gameObject(), {1.0f, 0.2f, 0.0f});
        plate->breadTransform = Marker("Bread place", *plate->gameObject(), {0.0f, 0.4f, 0.0f});

        auto* serve = engine::ui::UIBuilder::Create("ServeFoodButton", nullptr);
        // Both buttons begin at y 150, their hidden place. The tests expect y -150 once a button
        // has slid in.
        serve->SetAnchoredPosition({0.0f, 150.0f});
        serveButton = serve->gameObject()->AddComponent<ServeFoodButton>();
        serveButton->plate = plate;
        auto* leave = engine::ui::UIBuilder::Create("LeaveKitchenButton", nullptr);
        leave->SetAnchoredPosition({0.0f, 150.0f});
        leaveButton = leave->gameObject()->AddComponent<LeaveKitchenButton>();
        serveButton->leaveKitchenButton = leaveButton;
        // The second half of a two-way link: the plate shows the button when the meal is complete,
        // and the button sends the plate off.
        plate->serveFoodButton = serveButton;

        trashCan = Place<TrashCan>("TrashCan", {-5.5f, -3.5f, 0.0f}, {1.5f, 1.5f}, "art/kitchen/trash_can",
                                   Location::TRASH_BIN);
        trashCan->trashpileTransform = Marker("Pile", *trashCan->gameObject(), {0.0f, 0.3f, 0.0f});
        engine::SceneObject* hint = Object("TrashBreadButton", {-5.5f, -1.9f, 0.0f});
        auto* hintIcon = Sprite(*hint, "art/food/bread_dropped", 4);
        trashBreadButton = hint->AddComponent<TrashBreadButton>();
        trashBreadButton->iconSpriteRenderer = hintIcon;
        trashCan->trashBreadButton = trashBreadButton;

        // Lies on the lower edge of the visible area, at y -5.
        floor = Object("Floor", {0.0f, -5.0f, 0.0f})->AddComponent<Floor>();

        // The arm: the hand rests at (0, -4), the shoulder line starts below the screen.
        engine::SceneObject* rest = Object("Arm rest", {0.0f, -4.5f, 0.0f});
        engine::SceneObject* armLine = engine::SceneObject::Create("Arm", rest->transform());
        armLine->transform()->SetLocalPosition({1.0f, -2.0f, 0.0f});
        auto* arm = armLine->AddComponent<engine::LineRenderer>();
        // The arm's points are relative to the line's own object, so the offset of that object
        // from the rest point counts. The three points make two sections, with the elbow in
        // between.
        arm->useWorldSpace = false;
        arm->SetPositionCount(3);
        engine::SceneObject* elbow = engine::SceneObject::Create("Elbow", rest->transform());
        elbow->transform()->SetLocalPosition({0.0f, -3.0f, 0.0f});
        engine::SceneObject* cuff = engine::SceneObject::Create("Cuff", rest->transform());
        engine::SceneObject* handObject = engine::SceneObject::Create("Hand", rest->transform());
        handObject->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        Sprite(*handObject, "art/hand/hand_open", 5);
        auto* handAnimator = handObject->AddComponent<engine::Animator>();
        handAnimator->SetControllerPath("animation/hand/Hand");
        handAnimator->SetEnabled(false);
        hand = handObject->AddComponent<Hand>();
        hand->wristTransfrom = Marker("Wrist", *handObject, {0.0f, -0.8f, 0.0f});
        hand->elbowTransform = elbow->transform();
        hand->cuffTransform = cuff->transform();
        hand->armLineRenderer = arm;
        hand->openHandSprite = engine::Picture::Load("art/hand/hand_open");
        hand->closeHandSprite = engine::Picture::Load("art/hand/hand_closed");
    }

    // As the recipe manager does once the kitchen is up.
    fridge->AddInitialItem(chicken);
    fridge->AddInitialItem(lettuce);
    breadCounter->PositionAndAddToinventory(bread1);
    breadCounter->PositionAndAddToinventory(bread2);
    // Lets one frame pass with all of it in place before a test sends its first press.
    world.StepFrames(1);
}

// ADD_FAILURE does not stop, so each logged line is reported, and a test that provokes a warning
// fails even if its own checks pass. The world is destroyed only after this body, so messages from
// its teardown are not examined. ResetFacts undoes the screen size for the next test.
Kitchen::~Kitchen() {
    for (const auto& line : log.Lines(engine::LogSeverity::Error)) ADD_FAILURE() << "error logged: " << line;
    for (const auto& line : log.Lines(engine::LogSeverity::Warning))
        ADD_FAILURE() << "warning logged: " << line;
    engine::Device::ResetFacts();
}

void Kitchen::PressFrames(engine::Vector3 at, int frames) {
    test_support::kitchen::PressFor(world, *camera, at, frames);
}

// The press must first outlast the tap threshold, so that time is added before converting to
// frames at 60 per second: 1.1 seconds gives 66 frames on top of the threshold. Rounding avoids
// losing a frame to a product such as 65.999. The position is read once, so the press does not
// follow a moving object.
void Kitchen::Hold(const engine::Component& c, double seconds) {
    PressFrames(c.transform()->position(),
                static_cast<int>(std::lround((InteractableObject::kHoldThreshold + seconds) * 60.0)));
}

// Waits for the reach out and back plus 0.1 seconds, since the item is in the hand only after
// that. Nothing is asserted, so tests can also use it for pick-ups that must fail. The offset
// picks another point of the item, such as the pan's handle.
void Kitchen::TakeInHand(const MoveAbleObject& mo, engine::Vector3 offset) {
    TapAt(mo.transform()->position() + offset);
    world.StepSeconds(2.0 * Hand::kReachSeconds + 0.1);
}

// Expects a closed fridge and an empty hand, because the first tap toggles the door. It ends with
// the hand empty, the fridge open and the cut chicken on the board, which is where ChickenIntoPan
// picks it up. A failed ASSERT returns from this helper only, not from the test.
void Kitchen::CutChicken() {
    TapFridge();
    TakeInHand(*chicken);
    Tap(*board);
    TakeInHand(*knife);
    Hold(*chicken, 1.1);
    ASSERT_EQ(chicken->CutState, CutState::Cut);
    Tap(*counter, {1.0f, -0.5f, 0.0f});
    ASSERT_EQ(hand->ItemInHand.Get(), nullptr);
}

// Call it with an empty hand and the chicken within reach. The pan is tapped on its handle, and
// the ASSERT makes sure that the pan and not the stove took the chicken.
void Kitchen::ChickenIntoPan() {
    TakeInHand(*chicken);
    Tap(*pan, {2.1f, 0.0f, 0.0f});
    ASSERT_EQ(chicken->inventoryParent.Get(), static_cast<IHasInventory*>(pan));
}

}  // namespace stations_test
