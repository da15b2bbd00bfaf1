/*
 * Builds the test kitchen as a live scene and turns test steps into pointer presses on it. The
 * constructor registers the components, sets up the screen, camera and event recorder, then
 * creates the counters, items, shelf and arm inside one lifecycle batch, so the links between them
 * are in place before the objects wake. The helpers after it work in world positions and whole
 * frames, stepping the same world that the scene lives in. The destructor turns logged errors and
 * warnings into test failures, so a test can fail there even when its own expectations held.
 */
#include "tests/kitchen/hand/KitchenFixture.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRuntime.h"
#include "kitchen/food/CutOverTime.h"
#include "kitchen/hand/AutoUpdateZValuesInventory.h"
#include "kitchen/hand/InteractionComponents.h"
#include "kitchen/level/Recipe.h"
#include "kitchen/sink/VisualTimer.h"
#include "tests/support/KitchenBuilding.h"

namespace kitchen_test {
namespace {

using namespace test_support::kitchen;

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// A section is 2 units high around y -1, which puts its top edge at 0. It is 5.8 wide while the
// sections stand 6 apart, so a gap of 0.2 separates neighbours and a press near a border can't
// land on both. The location is stored as a plain int, the form the tests compare with an item's
// `position` after it is put down.
CounterTop* Section(const std::string& name, float x, Location location) {
    engine::SceneObject* o = Object(name, {x, -1.0f, 0.0f});
    Sprite(*o, "art/kitchen/counter_top");
    Box(*o, {5.8f, 2.0f});
    auto* counter = o->AddComponent<CounterTop>();
    counter->position = static_cast<int>(location);
    return counter;
}

// The event carries a pointer, so the recipe has to stay alive for listeners that keep it. There
// is one record for all calls: announcing again changes the recipe that earlier listeners may
// still point to.
Recipe& AnnouncedRecipe() {
    static Recipe recipe;
    return recipe;
}

}  // namespace

void AnnounceRecipe(bool dropBread) {
    AnnouncedRecipe().dropBread = dropBread;
    RecipeSet e;
    e.Recipe = &AnnouncedRecipe();
    QEventManager::instance().Raise(e);
}

// `step` is the length of one frame in seconds. It goes to the world and is also kept in `step_`,
// because `Hold` has to convert seconds into the same frames.
Kitchen::Kitchen(double step, const std::string& boardOn) : world(step), step_(step) {
    InteractionComponents::Register();
    engine::Input::Install();
    engine::Device::SetScreen(1000, 500, 96.0f);

    camera = world.CreateWith<engine::Camera>("Main Camera");
    camera->gameObject()->SetTag("MainCamera");
    // Half the visible height: 10 units over 500 pixels give the 50 pixels per unit that the
    // tests' positions rely on. Changing this or the screen size moves where presses land.
    camera->orthographicSize = 5.0f;
    camera->transform()->SetPosition({0, 0, -10});
    // Set up ahead of the kitchen objects and before any press. What is recorded adds up over the
    // kitchen's whole life, so a test that wants to see that nothing new happened compares with
    // the count it had before.
    events = world.CreateWith<BusRecorder>("Bus recorder");
    events->Listen<InteractEvent>();
    events->Listen<PutDownObjectFromHand>();
    events->Listen<::PickUpMoveableObject>();
    events->Listen<::EmptyHand>();
    events->Listen<AddSoapToHand>();
    events->Listen<WashHands>();
    events->Listen<StartCutting>();
    events->Listen<EndCutting>();
    events->Listen<CompletedCutting>();
    events->Listen<ObjectInHandFallsToFloor>();

    // Everything wakes once the whole kitchen exists, as a loaded scene does.
    engine::LifecycleBatch batch;

    counter1 = Section("Counter1", -6.0f, Location::COUNTER_TOP_1);
    counter2 = Section("Counter2", 0.0f, Location::COUNTER_TOP_2);
    counter3 = Section("Counter3", 6.0f, Location::COUNTER_TOP_3);
    // The links must agree in both directions. The outer ends, left of counter 1 and right of
    // counter 3, stay null.
    counter1->rightNeighbour = counter2;
    counter2->leftNeighbour = counter1;
    counter2->rightNeighbour = counter3;
    counter3->leftNeighbour = counter2;

    // Any name other than "Counter1" puts the board on counter 2. Position and parent both come
    // from the chosen section, so the board starts out belonging to the counter it is seen on.
    CounterTop* boardCounter = boardOn == "Counter1" ? counter1 : counter2;
    board = Item<CuttingBoard>("CuttingBoard", {boardCounter->transform()->position().x, 0.3f, 0.0f},
                               {4.0f, 0.6f}, "art/kitchen/cutting_board", boardCounter->gameObject(), 0);
    knife = Item<Knife>("Knife", {-7.8f, 1.5f, 0.0f}, {2.0f, 0.5f}, "art/kitchen/knife",
                        counter1->gameObject(), 0);
    // The point the hand reaches for, 0.6 left of the knife's centre: with the knife at x -7.8 the
    // hand travels to x -8.4.
    knife->transformPositionInHand = Marker("Grip", *knife->gameObject(), {-0.6f, 0.0f, 0.0f});
    // Both loaves have the same name, so tests tell them apart by pointer. They are 0.9 wide and
    // 1.2 apart, which leaves 0.3 between them, and a press on one centre misses the other.
    bread1 =
        Item<Bread>("Bread", {-5.0f, 1.5f, 0.0f}, {0.9f, 0.9f}, "art/food/bread", counter1->gameObject(), 0);
    bread2 =
        Item<Bread>("Bread", {-3.8f, 1.5f, 0.0f}, {0.9f, 0.9f}, "art/food/bread", counter1->gameObject(), 0);
    for (Bread* b : {bread1, bread2}) {
        b->cutBreadSprite = engine::Picture::Load("art/food/bread_cut");
        b->droppedBreadSprite = engine::Picture::Load("art/food/bread_dropped");
        b->droppedCutBreadSprite = engine::Picture::Load("art/food/bread_cut_dropped");
        auto* animator = b->gameObject()->AddComponent<engine::Animator>();
        animator->SetControllerPath("animation/bread/Bread");
        animator->SetEnabled(false);
        b->animator = animator;
    }
    // Linked after the loop because each loaf needs the other to exist.
    bread1->otherBread = bread2;
    bread2->otherBread = bread1;

    chicken = Item<Chicken>("Chicken", {4.5f, 1.5f, 0.0f}, {2.0f, 1.0f}, "art/food/chicken_raw",
                            counter3->gameObject(), 0);
    chicken->cutSprite = engine::Picture::Load("art/food/chicken_cut");
    // In the hand, the item is shifted by the opposite of its grip so that the grip lies on the
    // hand: a grip at y -0.4 puts the held chicken at local y 0.4.
    chicken->transformPositionInHand = Marker("Grip", *chicken->gameObject(), {0.0f, -0.4f, 0.0f});
    chicken->cutTransformPositionInHand =
        Marker("Cut grip", *chicken->gameObject(), {0.3f, -0.2f, 0.0f}, 10.0f, {2.0f, 2.0f, 1.0f});
    // Meat, dots and stripes hang under one inactive parent, so a single switch shows or hides the
    // cut chicken. The stripes also start with zero alpha and stay invisible when the parent is
    // switched on, until their alpha is raised.
    engine::SceneObject* pieces = engine::SceneObject::Create("Cut pieces", chicken->transform());
    pieces->SetActive(false);
    chicken->cutRawChicken = pieces;
    engine::SceneObject* meat = engine::SceneObject::Create("Meat", pieces->transform());
    chicken->rawMeat = Sprite(*meat, "art/food/chicken_cut");
    engine::SceneObject* dots = engine::SceneObject::Create("Dots", pieces->transform());
    chicken->dots = Sprite(*dots, "art/food/chicken_dots", 1);
    engine::SceneObject* stripes = engine::SceneObject::Create("Stripes", pieces->transform());
    chicken->stripes = Sprite(*stripes, "art/food/chicken_stripes", 1);
    chicken->stripes->color.a = 0.0f;
    // The lists copy the pointers, so they have to be filled after the renderers above have been
    // created.
    chicken->cutMeatBoneSpritesList = {chicken->rawMeat};
    chicken->dotsStripesSpriteList = {chicken->dots, chicken->stripes};
    engine::SceneObject* bar = engine::SceneObject::Create("Cut progress", chicken->transform());
    engine::SceneObject* fill = engine::SceneObject::Create("Fill", bar->transform());
    // The bar takes this scale as its full size when it wakes, so it has to be set before the
    // batch ends. Full is 2.0 wide, a quarter is 0.5.
    fill->transform()->SetLocalScale({2.0f, 0.2f, 1.0f});
    auto* timer = bar->AddComponent<VisualTimer>();
    timer->fillboxForeground = fill;
    auto* cutting = chicken->gameObject()->AddComponent<CutOverTime>();
    cutting->timer = timer;
    chicken->cutOverTime = cutting;

    lettuce = Item<Lettuce>("Lettuce", {7.0f, 1.5f, 0.0f}, {1.2f, 1.0f}, "art/food/lettuce",
                            counter3->gameObject(), 0);
    lettuce->cutSprite = engine::Picture::Load("art/food/lettuce_cut");
    plate = Item<MoveAbleObject>("Plate", {8.8f, 1.5f, 0.0f}, {1.0f, 0.4f}, "art/kitchen/plate",
                                 counter3->gameObject(), 0);

    engine::SceneObject* shelfObject = Object("Shelf", {0.0f, 3.5f, -0.5f});
    Box(*shelfObject, {9.0f, 1.5f});
    for (const char* name : {"Cup A", "Cup B", "Cup C"}) {
        // The number of cups so far gives the place: x -3, -1.5 and 0. The last cup ends at 0.5
        // and the shelf at 4.5, which leaves the right side free for taps that should hit the
        // shelf alone. The order of creation is also the stacking order the tests expect.
        float x = -3.0f + 1.5f * static_cast<float>(cups.size());
        cups.push_back(
            Item<MoveAbleObject>(name, {x, 3.5f, -0.5f}, {1.0f, 1.0f}, "art/kitchen/plate", shelfObject, 0));
    }
    shelf = shelfObject->AddComponent<Station>();

    floor = Object("Floor", {0.0f, -5.0f, 0.0f})->AddComponent<Floor>();
    // One button, inactive at the start, is shared by both loaves.
    engine::SceneObject* button = Object("Dropped bread button", {0.0f, 4.5f, 0.0f});
    button->SetActive(false);
    droppedBreadButton = button->AddComponent<DroppedBreadButton>();
    bread1->droppedBreadButton = droppedBreadButton;
    bread2->droppedBreadButton = droppedBreadButton;

    // The arm: the hand rests at (0, -4), the shoulder line starts below the screen.
    engine::SceneObject* rest = Object("Arm rest", {0.0f, -4.5f, 0.0f});
    armRest = rest->transform();
    engine::SceneObject* line = engine::SceneObject::Create("Arm", armRest);
    line->transform()->SetLocalPosition({1.0f, -2.0f, 0.0f});
    arm = line->AddComponent<engine::LineRenderer>();
    // Points are relative to the line's own object, which sits at (1, -2) from the rest. With the
    // hand at rest the wrist is at (0, -0.3) from there, so as a point of the line it is (-1,
    // 1.7).
    arm->useWorldSpace = false;
    arm->SetPositionCount(3);
    arm->SetPosition(2, {0.0f, -5.0f, 1.0f});
    engine::SceneObject* elbow = engine::SceneObject::Create("Elbow", armRest);
    elbow->transform()->SetLocalPosition({0.0f, -3.0f, 0.0f});
    engine::SceneObject* cuff = engine::SceneObject::Create("Cuff", armRest);
    // The cuff at 6 covers the hand at 5, and both cover a held item, which the tests expect at 3.
    Sprite(*cuff, "art/hand/cuff", 6);
    engine::SceneObject* handObject = engine::SceneObject::Create("Hand", armRest);
    handObject->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
    Sprite(*handObject, "art/hand/hand_open", 5);
    auto* animator = handObject->AddComponent<engine::Animator>();
    animator->SetControllerPath("animation/hand/Hand");
    // Off while the hand is idle; the tests expect it off again once an animation has ended.
    animator->SetEnabled(false);
    hand = handObject->AddComponent<Hand>();
    hand->wristTransfrom = Marker("Wrist", *handObject, {0.0f, -0.8f, 0.0f});
    hand->elbowTransform = elbow->transform();
    hand->cuffTransform = cuff->transform();
    hand->armLineRenderer = arm;
    hand->openHandSprite = engine::Picture::Load("art/hand/hand_open");
    hand->closeHandSprite = engine::Picture::Load("art/hand/hand_closed");
    hand->soapyOpenHandSprite = engine::Picture::Load("art/hand/hand_open_soapy");
    hand->soapyClosedHandSprite = engine::Picture::Load("art/hand/hand_closed_soapy");
}

Kitchen::~Kitchen() {
    // A missing picture or clip, an unknown animator parameter, a failed handler: all are errors.
    for (const auto& line : log.Lines(engine::LogSeverity::Error)) ADD_FAILURE() << "error logged: " << line;
    for (const auto& line : log.Lines(engine::LogSeverity::Warning))
        ADD_FAILURE() << "warning logged: " << line;
    // The screen facts are static and would otherwise carry over into the next test.
    engine::Device::ResetFacts();
}

// Depth is dropped, since pointer input is two-dimensional. Inside this method `world` is the
// point passed in, not the member.
engine::Vector2 Kitchen::ScreenOf(engine::Vector3 world) const {
    engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void Kitchen::PressFrames(engine::Vector3 at, int frames) {
    test_support::kitchen::PressFor(world, *camera, at, frames);
}

// Rounds to the nearest frame, because a plain cast could lose one to floating-point error. With a
// threshold of 0.2 s, holding for 1 s at 60 frames per second is 72 frames.
void Kitchen::Hold(const engine::Component& c, double seconds) {
    PressFrames(c, static_cast<int>(std::lround((InteractableObject::kHoldThreshold + seconds) / step_)));
}

// The offset is for items with something standing on them, where a tap on the centre would hit the
// upper one. The wait covers two reaches of half a second plus 0.1 s of slack. Whether the item
// was really taken is not checked here, so tests that depend on it assert `ItemInHand`.
void Kitchen::TakeInHand(const MoveAbleObject& mo, engine::Vector3 offset) {
    TapAt(mo.transform()->position() + offset);
    world.StepSeconds(2.0 * Hand::kReachSeconds + 0.1);
}

}  // namespace kitchen_test
