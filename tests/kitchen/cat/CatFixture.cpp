/*
 * Builds a small but complete kitchen for the cat tests and drives it the way a player would. The
 * constructor sets up the screen, camera and event recorder, then creates the stations, items,
 * hand, canvas and cat and links them by pointer, and finally puts the chicken into the fridge.
 * The helpers turn world positions into presses and step enough frames for the result to arrive.
 * When a kitchen is destroyed, errors and warnings logged during its life become test failures.
 */
#include "tests/kitchen/cat/CatFixture.h"
#include "tests/support/KitchenBuilding.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"
#include "kitchen/cat/DistractionComponents.h"
#include "kitchen/hand/InteractionComponents.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/stations/StationComponents.h"

namespace cat_test {
namespace {

using namespace test_support::kitchen;

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// The animator gets its controller but starts switched off, so its clips do not move anything
// during a test. A caller that needs it running enables it, as the fridge does for its door.
engine::Animator* AnimatorOn(engine::SceneObject& o, const char* controller) {
    auto* a = o.AddComponent<engine::Animator>();
    a->SetControllerPath(controller);
    a->SetEnabled(false);
    return a;
}

engine::ui::RectTransform* ScreenElement(const std::string& name, engine::Transform* parent,
                                         engine::Vector2 anchor, engine::Vector2 position,
                                         engine::Vector2 size) {
    auto* rect = engine::ui::UIBuilder::CreateAt(name, parent, anchor, position, size);
    rect->gameObject()->AddComponent<engine::ui::Image>();
    return rect;
}

}  // namespace

CatKitchen::CatKitchen() {
    // The three registrations and the input setup come before any scene object is created.
    InteractionComponents::Register();
    StationComponents::Register();
    DistractionComponents::Register();
    engine::Input::Install();
    engine::Device::SetScreen(1000, 500, 96.0f);

    camera = world.CreateWith<engine::Camera>("Main Camera");
    camera->gameObject()->SetTag("MainCamera");
    // Half the height is 5 units, so the view is 10 units high. On the 1000 x 500 screen that
    // makes 50 pixels a unit, and the visible area runs from -10 to 10 across and from -5 to 5 up.
    // The positions below are chosen against these edges.
    camera->orthographicSize = 5.0f;
    camera->transform()->SetPosition({0, 0, -10});
    events = world.CreateWith<BusRecorder>("Bus recorder");
    // The tests count these event types. A test that wants to count another one needs a Listen
    // line here too.
    events->Listen<DistractionAppear>();
    events->Listen<DistractionDisappear>();
    events->Listen<PutDownObjectFromHand>();
    events->Listen<::PickUpMoveableObject>();
    events->Listen<StartCleaning>();
    events->Listen<CompletedCleaning>();

    {
        // Many pointers are set only after a component has been added, and some objects point at
        // each other. Everything is therefore created and linked inside this one batch, before the
        // first frame runs.
        engine::LifecycleBatch batch;

        fridge = Item<Fridge>("Fridge", {-8.0f, 1.0f, 0.0f}, {3.6f, 6.0f}, "art/kitchen/fridge", nullptr, 0);
        fridge->position = static_cast<int>(Location::FRIDGE);
        fridge->doorAnim = AnimatorOn(*fridge->gameObject(), "animation/fridge/Fridge");
        // The door is the one animator here that runs.
        fridge->doorAnim->SetEnabled(true);
        engine::SceneObject* shelfSlot = engine::SceneObject::Create("Chicken shelf", fridge->transform());
        shelfSlot->transform()->SetLocalPosition({0.0f, 1.5f, -0.1f});
        fridge->chickenPosition = shelfSlot->transform();

        // The sections are 3 units wide with centres at -3.5, 0 and 3.5, which leaves gaps of half
        // a unit.
        for (int i = 0; i < 3; ++i) {
            auto* section =
                Item<CounterTop>("CounterTop " + std::to_string(i + 1), {-3.5f + 3.5f * i, -2.0f, 0.0f},
                                 {3.0f, 2.0f}, "art/kitchen/counter_top", nullptr, 0);
            // Counts up from the first section's number, so the three counter values in the enum
            // have to follow one another.
            section->position = static_cast<int>(Location::COUNTER_TOP_1) + i;
            // Three spots one unit apart around the section's centre: for the first section at
            // -4.5, -3.5 and -2.5. They lie slightly nearer to the camera than the counter.
            for (int d = 0; d < 3; ++d) {
                engine::SceneObject* spot =
                    Object("Dirt " + std::to_string(d + 1), {-4.5f + 3.5f * i + d, -1.2f, -0.05f},
                           section->gameObject());
                auto* sr = Sprite(*spot, "art/sink/dirt", 1);
                // A spot starts hidden. HairsShown counts those that have been switched on.
                sr->SetEnabled(false);
                section->dirtPositions.push_back(sr);
            }
            sections.push_back(section);
        }
        // Neighbours are linked in a second pass because a section's right neighbour does not
        // exist yet when the section is created. The outer two keep one side unset.
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (i > 0) sections[i]->leftNeighbour = sections[i - 1];
            if (i + 1 < sections.size()) sections[i]->rightNeighbour = sections[i + 1];
        }
        // The board belongs to the first section from the start, so that section is not free for
        // the cat until the board is moved.
        board = Item<CuttingBoard>("CuttingBoard", {-3.5f, -0.7f, 0.0f}, {2.4f, 0.5f},
                                   "art/kitchen/cutting_board", sections[0]->gameObject());

        // A plain station and not a counter section, so tests can put something down without it
        // counting as the counter.
        shelf =
            Item<Station>("Shelf", {7.5f, 2.0f, 0.0f}, {4.0f, 1.0f}, "art/kitchen/counter_top", nullptr, 0);
        spray = Item<CleaningSpray>("CleaningSpray", {6.5f, 2.8f, 0.0f}, {0.8f, 1.2f}, "art/kitchen/knife",
                                    shelf->gameObject());
        bread = Item<Bread>("Bread", {8.5f, 2.8f, 0.0f}, {0.9f, 0.9f}, "art/food/bread", shelf->gameObject());
        bread->droppedBreadSprite = engine::Picture::Load("art/food/bread_dropped");
        bread->animator = AnimatorOn(*bread->gameObject(), "animation/bread/Bread");

        // Waits below the lower edge of the view, without a parent, until it is put into the
        // fridge at the end of the constructor.
        chicken = Item<Chicken>("Chicken", {0.0f, -8.0f, 0.0f}, {2.0f, 1.0f}, "art/food/chicken_raw");
        // Tests also use the floor as a source of contamination.
        floor = Object("Floor", {0.0f, -5.0f, 0.0f})->AddComponent<Floor>();

        // The arm: the hand rests at (0, -4), the shoulder line starts below the screen.
        engine::SceneObject* rest = Object("Arm rest", {0.0f, -4.5f, 0.0f});
        engine::SceneObject* armLine = engine::SceneObject::Create("Arm", rest->transform());
        armLine->transform()->SetLocalPosition({1.0f, -2.0f, 0.0f});
        auto* arm = armLine->AddComponent<engine::LineRenderer>();
        // The line's points are relative to the Arm object, which sits at (1, -6.5), below the
        // view's lower edge at -5.
        arm->useWorldSpace = false;
        arm->SetPositionCount(3);
        engine::SceneObject* elbow = engine::SceneObject::Create("Elbow", rest->transform());
        elbow->transform()->SetLocalPosition({0.0f, -3.0f, 0.0f});
        engine::SceneObject* handObject = engine::SceneObject::Create("Hand", rest->transform());
        handObject->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        Sprite(*handObject, "art/hand/hand_open", 5);
        AnimatorOn(*handObject, "animation/hand/Hand");
        hand = handObject->AddComponent<Hand>();
        hand->elbowTransform = elbow->transform();
        hand->armLineRenderer = arm;

        // The screen: the discard button top right, the indicator in the middle row.
        engine::SceneObject* canvasObject = engine::SceneObject::Create("Kitchen Canvas");
        canvasObject->AddComponent<engine::ui::RectTransform>();
        canvasObject->AddComponent<engine::ui::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
        scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
        // Equal to the screen size set above, so the scale is 1 and one canvas unit is one pixel.
        scaler->referenceResolution = {1000.0f, 500.0f};

        auto* discard = ScreenElement("CatDiscardButton", canvasObject->transform(), {1.0f, 1.0f},
                                      {-20.0f, -20.0f}, {120.0f, 120.0f});
        discard->gameObject()->AddComponent<engine::ui::Button>();
        AnimatorOn(*discard->gameObject(), "animation/cat/CatDiscardButton");
        discardButton = discard->gameObject()->AddComponent<CatDiscardButton>();
        // The button starts hidden. The cat receives a pointer to it further down.
        discard->gameObject()->SetActive(false);

        auto* iconRect = ScreenElement("DisturbanceIcon", canvasObject->transform(), {0.5f, 0.5f},
                                       {0.0f, 0.0f}, {100.0f, 100.0f});
        iconRect->gameObject()->AddComponent<engine::ui::Button>();
        auto* mark = ScreenElement("Exclamation", iconRect, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 60.0f});
        icon = iconRect->gameObject()->AddComponent<DisturbanceIcon>();
        icon->exclamationRectTransform = mark;
        icon->scaleFactor = 1.2f;

        // The cat's picture is a child (its clips animate "Sprite"), drawn above the cat's origin.
        engine::SceneObject* catObject = Object("MirrelCat", {0.0f, 9.0f, 0.0f});
        // The cat waits at height 9, above the view's upper edge at 5, until it is spawned.
        engine::SceneObject* catPicture = Object("Sprite", {0.0f, 9.0f, 0.0f}, catObject);
        auto* catSprite = Sprite(*catPicture, "art/cat/cat", 1);
        catObject->AddComponent<engine::BoxCollider2D>()->size = {2.0f, 1.8f};
        // The point of the cat that the hand holds, 0.7 above its origin.
        engine::SceneObject* grip = engine::SceneObject::Create("Grip", catObject->transform());
        grip->transform()->SetLocalPosition({0.0f, 0.7f, 0.0f});
        AnimatorOn(*catObject, "animation/cat/Cat");
        cat = catObject->AddComponent<MirrelCat>();
        cat->spriteRenderer = catSprite;
        cat->transformPositionInHand = grip->transform();
        // There are two hair pictures for three spots on a section, and the tests expect two hairs
        // where the cat sits.
        cat->catHairs = {engine::Picture::Load("art/cat/cat_hair_1"),
                         engine::Picture::Load("art/cat/cat_hair_2")};
        cat->catDiscardButton = discardButton;
        cat->disturbanceIcon = icon;
        // The cat and its discard button know each other, so the second half of the link has to
        // wait until the cat exists.
        discardButton->cat = cat;

        // Lies a unit nearer to the camera than the kitchen and has sorting order 6, one above the
        // hand's 5. It starts inactive.
        engine::SceneObject* breadButtonObject = Object("DroppedBreadButton", {0.0f, 0.0f, -1.0f});
        Sprite(*breadButtonObject, "art/food/bread_dropped", 6);
        breadButtonObject->AddComponent<engine::BoxCollider2D>()->size = {2.0f, 2.0f};
        breadButton = breadButtonObject->AddComponent<DroppedBreadButton>();
        breadButtonObject->SetActive(false);
        bread->droppedBreadButton = breadButton;
    }

    // Done after the batch has closed, when fridge and chicken are fully linked. The frame that
    // follows lets everything start before a test acts.
    fridge->AddInitialItem(chicken);
    world.StepFrames(1);
}

// The body runs while the log still exists. A test that provokes a warning on purpose would fail
// here, even if its own checks pass. The last line takes back the screen size, so that it does not
// reach later tests.
CatKitchen::~CatKitchen() {
    for (const auto& line : log.Lines(engine::LogSeverity::Error)) ADD_FAILURE() << "error logged: " << line;
    for (const auto& line : log.Lines(engine::LogSeverity::Warning))
        ADD_FAILURE() << "warning logged: " << line;
    engine::Device::ResetFacts();
}

// The event carries a pointer to the kitchen's own recipe, not to a temporary, so it stays valid
// after the call. A second call overwrites the same recipe and announces it again.
void CatKitchen::SetRecipe(bool catAppear, int pickedUpObject, int putDownObject, int putDownOnObject) {
    recipe.catAppear = catAppear;
    recipe.pickedUpObject = pickedUpObject;
    recipe.putDownObject = putDownObject;
    recipe.putDownOnObject = putDownOnObject;
    RecipeSet e;
    e.Recipe = &recipe;
    QEventManager::instance().Raise(e);
}

void CatKitchen::PressFrames(engine::Vector3 at, int frames) {
    test_support::kitchen::PressFor(world, *camera, at, frames);
}

// The seconds count from the moment a press becomes a hold, so the threshold is added first. At 60
// frames a second, 0.5 s adds 30 frames to those of the threshold. Rounding keeps a product just
// under a whole number from losing a frame.
void CatKitchen::Hold(const engine::Component& c, double seconds, engine::Vector3 offset) {
    PressFrames(c.transform()->position() + offset,
                static_cast<int>(std::lround((InteractableObject::kHoldThreshold + seconds) * 60.0)));
}

// Twice the reach time covers the hand's way out and back, and 0.1 s is spare. Without the wait
// the item might not yet be in the hand when the test looks.
void CatKitchen::TakeInHand(const engine::Component& c, engine::Vector3 offset) {
    TapAt(c.transform()->position() + offset);
    world.StepSeconds(2.0 * Hand::kReachSeconds + 0.1);
}

void CatKitchen::TapScreen(const engine::ui::RectTransform& rect) {
    // The layout is brought up to date first, because the corners could otherwise be those of an
    // earlier size or position.
    engine::ui::Canvas::ForceUpdateCanvases();
    auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the element.
    engine::Input::SimulateClick({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    world.StepFrames(1);
}

void CatKitchen::TakeChickenFromFridge() {
    // An open fridge is left alone, since another tap on it is not needed to reach the chicken.
    // The tap lands 2.5 below the centre, inside the 6 unit high fridge and well away from the
    // chicken's shelf at 1.5 above it.
    if (!fridge->open) Tap(*fridge, {0.0f, -2.5f, 0.0f});
    TakeInHand(*chicken);
}

// Looks for the section that is the cat's inventory parent. The result is null when the cat is on
// none of them, for example before it has spawned, so tests check it before using it.
CounterTop* CatKitchen::CatSection() const {
    for (CounterTop* section : sections)
        if (cat->inventoryParent.Get() == static_cast<IHasInventory*>(section)) return section;
    return nullptr;
}

// The result lies between 0 and 3, the number of spots on a section. It counts visible spots
// without asking what picture they show.
int CatKitchen::HairsShown(const CounterTop& section) const {
    int shown = 0;
    for (const auto& spot : section.dirtPositions) shown += spot->enabled() ? 1 : 0;
    return shown;
}

}  // namespace cat_test
