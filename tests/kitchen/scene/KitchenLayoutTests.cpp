// The layout "MainScene 1": every object that scripted play and the research rows address by name
// is there once, every station shows whole at its focus point on a wide and a squarer screen, and
// the screen buttons do not cover each other.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/results/LeaveKitchenButton.h"
#include "kitchen/stations/Fridge.h"
#include "kitchen/stations/ServeFoodButton.h"
#include "tests/kitchen/scene/KitchenSceneFixture.h"

namespace kitchen_scene_test {
namespace {

using test_support::KitchenDriver;

// The foods in this list belong to the recipe that OpenKitchen picks by default. Another recipe
// spawns others: the two-ingredient one has no "Bread", so the list does not hold there.
const std::vector<std::string> kFixedNames{"Fridge",
                                           "Sink",
                                           "DryingRack",
                                           "Stove",
                                           "Pan",
                                           "CuttingBoard",
                                           "Knife",
                                           "Plate",
                                           "Thermometer",
                                           "TrashCan",
                                           "HandSoapBottle",
                                           "LiquidSoap",
                                           "CleaningSpray",
                                           "Brush",
                                           "CountertopWithBread",
                                           "Hand",
                                           "Floor",
                                           "CounterTop 1",
                                           "CounterTop 2",
                                           "CounterTop 3",
                                           "CounterTop 4",
                                           "CounterTop 5",
                                           "CounterTop 6",
                                           "CounterTop 7",
                                           "Chicken",
                                           "Lettuce",
                                           "Bread",
                                           "Bread (1)",
                                           "FillSinkButton",
                                           "WashHandsButton",
                                           "WashFoodButton",
                                           "ServeFoodButton",
                                           "TrashBreadButton",
                                           "LeaveKitchenButton",
                                           "GameTimer",
                                           "IngredientList",
                                           "ReminderManager",
                                           "DroppedBreadButton",
                                           "RecipeManager",
                                           "NavigationBar",
                                           "NavigationScrollRect",
                                           "ScreenCapture",
                                           "MirrelCat",
                                           "CatDiscardButton",
                                           "DisturbanceIcon"};

TEST_F(KitchenScene, EveryFixedNameIsThereOnceAndTheFoodOfTheRecipeIsSpawned) {
    OpenKitchen();
    // Exactly one is asked for, since a second object of the same name would make a lookup by name
    // ambiguous. EXPECT lets the loop go on, so one run reports each name that fails.
    for (const auto& name : kFixedNames) EXPECT_EQ(KitchenDriver::FindAll(name).size(), 1u) << name;
    // Neighbours run left to right along the worktop.
    for (int n = 1; n <= 5; ++n) {
        // Only sections 1 to 5 form the chain checked here; 6 and 7 are left out of the loop.
        auto& section = KitchenDriver::Get<Game::Scripts::V2::CounterTop>("CounterTop " + std::to_string(n));
        const float x = section.transform()->position().x;
        auto* left = section.leftNeighbour.Get();
        auto* right = section.rightNeighbour.Get();
        // Section 1 must have a left neighbour as well, so the chain does not begin with it.
        // ASSERT stops the test before the null pointer would be used in the next line.
        ASSERT_NE(left, nullptr) << n;
        EXPECT_LT(left->transform()->position().x, x);
        // Sections 1 to 4 need a right neighbour and section 5 must have none: for n = 5 both
        // sides are false, which passes.
        ASSERT_EQ(right != nullptr, n < 5) << n;
        if (right) {
            EXPECT_GT(right->transform()->position().x, x);
            // The link must also lead back, so that a walk to the right and then to the left ends
            // on the same section.
            EXPECT_EQ(right->leftNeighbour.Get(), &section);
        }
    }
    auto& fridge = KitchenDriver::Get<Game::Scripts::V2::Fridge>("Fridge");
    // The count belongs to the default recipe and has to follow if that recipe's foods change.
    EXPECT_EQ(fridge.Inventory()->Objects().size(), 2u);
    // The closed door is drawn over the food on the shelves (its open picture leaves the inside free).
    auto* door = fridge.doorAnim.Get()->GetComponent<engine::SpriteRenderer>();
    auto* chicken = KitchenDriver::Find("Chicken").GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(door, nullptr);
    // Sorting orders can be compared only within one layer, so the layers must match before the
    // next check means anything.
    EXPECT_EQ(door->sortingLayerName, chicken->sortingLayerName);
    EXPECT_GT(door->sortingOrder, chicken->sortingOrder);
    auto& bread = KitchenDriver::Get<Game::Scripts::V2::Bread>("Bread");
    // The two breads are separate objects, and the first must point at the second.
    EXPECT_EQ(bread.otherBread.Get(), &KitchenDriver::Get<Game::Scripts::V2::Bread>("Bread (1)"));
    EXPECT_EQ(bread.position, 26);  // BREAD_BASKET
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
}

TEST_F(KitchenScene, DirtOnAWorktopIsDrawnInFrontOfWhatStandsThere) {
    OpenKitchen();
    // Pairs compare by their first member and then by the second: the layer decides, and the order
    // within it counts only for equal layers. So (2, 0) lies in front of (1, 50).
    auto order = [](const engine::SpriteRenderer& s) {
        return std::pair{engine::SortingLayers::IndexOf(s.sortingLayerName), s.sortingOrder};
    };
    // An empty child name means the sprite on the owner itself. The lambda returns a reference, so
    // it cannot use ASSERT, which needs a void function; it throws instead, and the test framework
    // reports that as a failure with the path that draws nothing.
    auto spriteOf = [](const std::string& owner, const std::string& child) -> const engine::SpriteRenderer& {
        engine::Transform* t = KitchenDriver::Find(owner).transform();
        if (!child.empty()) t = t->Find(child);
        auto* s = t ? t->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!s) throw std::runtime_error(owner + "/" + child + " draws nothing");
        return *s;
    };
    // The cat's hairs where it sits, a spill: over the basket, the board and the cat itself.
    const std::vector<std::pair<std::string, std::string>> standing{
        {"CountertopWithBread", "Bread Basket"}, {"CuttingBoard", ""}, {"MirrelCat", "Sprite"}};
    // Three things, two worktop sections and three dirt sprites on each make 18 comparisons.
    // Things are also compared with dirt on a section where they do not stand, so the rule holds
    // wherever they are put.
    for (const auto& thing : standing)
        for (const char* section : {"CountertopWithBread", "CounterTop 2"})
            for (int i = 1; i <= 3; ++i) {
                const std::string dirt = "Dirt " + std::to_string(i);
                EXPECT_GT(order(spriteOf(section, dirt)), order(spriteOf(thing.first, thing.second)))
                    << section << "/" << dirt << " / " << thing.first;
            }
}

TEST_F(KitchenScene, TheChickenFitsOnTheBoardAndInThePan) {
    OpenKitchen();
    // Board and pan are measured in world units, the same units as a picture's size times its
    // object's scale further down.
    const engine::RectF board = KitchenDriver::WorldBounds(KitchenDriver::Find("CuttingBoard"));
    const engine::RectF pan = KitchenDriver::WorldBounds(KitchenDriver::Find("Pan"));
    auto& chicken = KitchenDriver::Get<Game::Scripts::V2::Chicken>("Chicken");
    // Both pictures are fetched before anything moves. The cut one comes from its field, so the
    // test can measure the pieces without cutting the chicken.
    const engine::Picture raw = chicken.spriteRenderer.Get()->sprite, cut = chicken.cutSprite;
    ASSERT_TRUE(raw && cut);
    // Out of the fridge onto the board, as a player puts it there.
    kitchen.Tap("Fridge");
    kitchen.Tap("Chicken");
    kitchen.Tap("CuttingBoard");
    // Leaves time for the put-down to finish before the scale is read.
    world.StepSeconds(1.0);
    // The scale is read on the board because lossyScale includes the parents' scales, and may
    // differ from the one in the fridge.
    const float scale = chicken.transform()->lossyScale().x;
    // The whole bird takes well under the board's width, and the pieces fit the pan's bowl (176
    // of its 280 pixels; the rest is the handle).
    EXPECT_LT(raw.size().x * scale, board.width * 0.6f) << "scale " << scale;
    // The chicken is not moved into the pan: the scale it has on the board is used for the pieces
    // too. The bowl is 176 / 280, about 0.63 of the pan's width, so a pan 2.8 units wide leaves
    // 1.76 for them.
    EXPECT_LE(cut.size().x * scale, pan.width * 176.0f / 280.0f) << "scale " << scale;
}

TEST_F(KitchenScene, TheClocksDigitsRestBehindItsFaceAndSlideOutBesideItWhenTapped) {
    // Another module and its second recipe (index 1), because the clock is active only when the
    // recipe has a countdown.
    OpenKitchen(1280, 720, "m=291", 1);
    engine::SceneObject& clock = KitchenDriver::Find("GameTimer");
    ASSERT_TRUE(clock.activeInHierarchy()) << "a recipe with a countdown";
    engine::Transform* digits = clock.transform()->Find("Digits");
    engine::Transform* face = clock.transform()->Find("Face");
    ASSERT_TRUE(digits && face);
    EXPECT_LT(digits->GetSiblingIndex(), face->GetSiblingIndex())
        << "the face is drawn over the resting panel";
    // The face is measured once, before the tap, and the same rectangle serves for the slid-out
    // position below.
    const engine::RectF faceRect = KitchenDriver::ScreenRect(*face->gameObject());
    const engine::RectF resting = KitchenDriver::ScreenRect(*digits->gameObject());
    // Two opposite corners are enough: if both lie in an upright rectangle, everything between
    // them does too.
    EXPECT_TRUE(faceRect.Contains({resting.x, resting.y}) &&
                faceRect.Contains({resting.xMax(), resting.yMax()}));

    kitchen.Tap("GameTimer");
    // The slide and the fade need time; measured right after the tap, the panel could still be on
    // its way.
    world.StepSeconds(0.8);
    const engine::RectF shown = KitchenDriver::ScreenRect(*digits->gameObject());
    // The panel's left edge must be past the face's right edge, so even a partial overlap fails.
    EXPECT_GT(shown.x, faceRect.xMax()) << "beside the face, not behind it";
    auto* text = digits->Find("Text")->GetComponent<engine::ui::Text>();
    // Full alpha means that the digits have finished fading in, not just moved.
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    // Only the length of the text is checked, as its value changes while the countdown runs.
    EXPECT_EQ(text->text().size(), 5u) << text->text();
}

// Each station, and the camera's focus point that shows it.
const std::vector<std::pair<std::string, std::string>> kStationsAndFocus{{"Fridge", "Fridge"},
                                                                         {"CountertopWithBread", "Fridge"},
                                                                         {"CounterTop 1", "CounterTop 3"},
                                                                         {"CounterTop 2", "CounterTop 3"},
                                                                         {"CounterTop 3", "CounterTop 3"},
                                                                         {"CounterTop 4", "CounterTop 3"},
                                                                         {"CounterTop 5", "CounterTop 3"},
                                                                         {"CuttingBoard", "CounterTop 3"},
                                                                         {"Knife", "CounterTop 3"},
                                                                         {"Brush", "Sink"},
                                                                         {"CleaningSpray", "Sink"},
                                                                         {"Sink", "Sink"},
                                                                         {"HandSoapBottle", "Sink"},
                                                                         {"LiquidSoap", "Sink"},
                                                                         {"FillSinkButton", "Sink"},
                                                                         {"WashHandsButton", "Sink"},
                                                                         {"DryingRack", "Sink"},
                                                                         {"CounterTop 6", "Sink"},
                                                                         {"Stove", "Stove"},
                                                                         {"Pan", "Stove"},
                                                                         {"Thermometer", "Stove"},
                                                                         {"CounterTop 7", "Stove"},
                                                                         {"Plate", "Stove"},
                                                                         {"TrashCan", "Stove"}};

// Adds a (width, height) parameter to the scene fixture, so each TEST_P below runs once per screen
// size with a freshly opened kitchen.
class KitchenOnScreen : public KitchenScene, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(KitchenOnScreen, EveryStationIsWhollyInViewAtItsFocusPointAndTheButtonsDoNotOverlap) {
    OpenKitchen(GetParam().first, GetParam().second);
    for (const auto& [station, focusOwner] : kStationsAndFocus) {
        // The focus point is a child of the station named second in the table, so stations that
        // share a view name the same owner.
        auto* focus = KitchenDriver::Find(focusOwner).transform()->Find("FocusPoint");
        ASSERT_NE(focus, nullptr) << focusOwner;
        // The camera has to be moved before the station is measured, as InView depends on where it
        // looks.
        kitchen.FocusOn(*focus->GetComponent<Game::Scripts::V2::FocusPoint>());
        EXPECT_TRUE(KitchenDriver::InView(KitchenDriver::Find(station))) << station << " at " << focusOwner;
    }
    // The screen buttons where they show: none covers another.
    auto& serve = KitchenDriver::Get<Game::Scripts::V2::ServeFoodButton>("ServeFoodButton");
    auto& leave = KitchenDriver::Get<Game::Scripts::V2::LeaveKitchenButton>("LeaveKitchenButton");
    // Shown by a direct call, which spares the test from filling the plate first.
    serve.DisplayButton();
    // The button slides in, so its rectangle is final only after a wait.
    world.StepSeconds(1.0);
    // (The clock is hidden in a recipe without a countdown: its place is checked all the same.)
    auto any = [](const std::string& name) -> engine::SceneObject& {
        // Throws for a missing name and for a double one, so a wrong object is not measured by
        // chance. The result is a reference, which rules out ASSERT here.
        auto all = KitchenDriver::FindAll(name);
        if (all.size() != 1) throw std::runtime_error(name + " is not there once");
        return *all.front();
    };
    std::vector<std::string> screenButtons{"ServeFoodButton", "GameTimer", "IngredientList", "Options Button",
                                           "NavigationBar"};
    // Starting j at i + 1 takes each pair once and compares no button with itself: five names give
    // ten pairs.
    for (std::size_t i = 0; i < screenButtons.size(); ++i)
        for (std::size_t j = i + 1; j < screenButtons.size(); ++j)
            EXPECT_FALSE(KitchenDriver::ScreenRect(any(screenButtons[i]))
                             .Overlaps(KitchenDriver::ScreenRect(any(screenButtons[j]))))
                << screenButtons[i] << " / " << screenButtons[j];
    // Buttons pushed off the screen would pass the overlap check, so being in view is checked
    // separately.
    for (const auto& name : screenButtons) EXPECT_TRUE(KitchenDriver::InView(any(name))) << name;
    // Shown only after the pairs above are done, so it has its own round. ServeFoodButton is not
    // among the others here: in play, leaving comes after serving.
    leave.DisplayButton();
    world.StepSeconds(1.0);
    for (const char* other : {"GameTimer", "IngredientList", "Options Button", "NavigationBar"})
        EXPECT_FALSE(
            KitchenDriver::ScreenRect(*leave.gameObject()).Overlaps(KitchenDriver::ScreenRect(any(other))))
            << other;
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
}

// Covers the height of the indicator rather than one position, since the side it shows on depends
// on where the cat is.
TEST_P(KitchenOnScreen, TheCatIndicatorAtTheScreenEdgeHidesNothingOnTheWorktops) {
    OpenKitchen(GetParam().first, GetParam().second);
    // The indicator moves only sideways, to whichever edge the cat is beyond: the band it sweeps
    // must stay clear of what stands on the worktops (the spray and the bottles by the sink are
    // the tallest, and sit nearest the edge there), and below the ingredient panel.
    const engine::RectF icon = KitchenDriver::ScreenRect(KitchenDriver::Find("DisturbanceIcon"));
    auto* focus = KitchenDriver::Find("Sink").transform()->Find("FocusPoint");
    ASSERT_NE(focus, nullptr);
    kitchen.FocusOn(*focus->GetComponent<Game::Scripts::V2::FocusPoint>());
    // The band runs from -1e6 to +1e6 across, wider than any screen used here, so only the
    // vertical extent decides. An icon at y 300 with height 80 gives a band from 300 to 380, and
    // whatever reaches into that range fails wherever it stands sideways.
    const engine::RectF band{-1e6f, icon.y, 2e6f, icon.height};
    for (const char* standing :
         {"CleaningSpray", "HandSoapBottle", "LiquidSoap", "Brush", "CountertopWithBread", "IngredientList"})
        EXPECT_FALSE(band.Overlaps(KitchenDriver::ScreenRect(KitchenDriver::Find(standing))))
            << standing << " reaches " << KitchenDriver::ScreenRect(KitchenDriver::Find(standing)).yMax()
            << ", the indicator from " << icon.y << " to " << icon.yMax();
}

// One wide screen (16:9, about 1.78) and one squarer (4:3, about 1.33). A layout that fits one can
// be cut off or crowded on the other.
INSTANTIATE_TEST_SUITE_P(Screens, KitchenOnScreen,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1024, 768}), [](const auto& info) {
                             // Gives names such as "1280x720". Test names may hold only letters,
                             // digits and underscores and must be unique, so a new size needs no
                             // change here as long as it differs from the others.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace kitchen_scene_test
