/*
 * Checks the kitchen clock, the progress bar and the ingredient panel by raising events, pressing
 * the clock's button and stepping frames. The clock tests share a fixture that builds the clock's
 * images, button and digits in code and starts a countdown by raising a recipe; a small listener
 * component counts what the clock announces. The bar and panel tests build their own objects,
 * wiring them inside a lifecycle batch so that the components wake with their references set.
 */
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "kitchen/level/GameTimer.h"
#include "kitchen/level/IngredientList.h"
#include "kitchen/sink/VisualTimer.h"
#include "telemetry/GameEvents.h"

namespace Game::Scripts::V2::testing {
namespace {

// Counts the clock's events, so that tests can tell "once" from "repeatedly". It is created before
// the clock's batch and is already listening when the timer wakes.
class ClockEvents : public engine::Component {
public:
    int timeIsOut = 0;
    int digitsShown = 0;
    void OnTimeIsOut(const TimeIsOut&) { ++timeIsOut; }
    void OnDigits(const DisplayGlobalTimerNumbers&) { ++digitsShown; }

protected:
    void Awake() override {
        QEventManager::instance().AddListener<TimeIsOut>(this, &ClockEvents::OnTimeIsOut);
        QEventManager::instance().AddListener<DisplayGlobalTimerNumbers>(this, &ClockEvents::OnDigits);
    }
};

// The order in `SetUp` matters: the listener first, then the images and digits, and last the timer
// that points to them.
class GameTimerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        events = engine::SceneObject::Create("Events")->AddComponent<ClockEvents>();
        // The clock as the kitchen lays it out: a background, the radial image with the button,
        // and the digits panel.
        auto* clock = engine::SceneObject::Create("Clock");
        background = clock->AddComponent<engine::ui::Image>();
        auto* face = engine::SceneObject::Create("Face", clock->transform());
        face->AddComponent<engine::ui::RectTransform>();
        fill = face->AddComponent<engine::ui::Image>();
        fill->type = engine::ui::ImageType::Filled;
        button = face->AddComponent<engine::ui::Button>();
        auto* digits = engine::SceneObject::Create("Digits", clock->transform());
        panel = digits->AddComponent<engine::ui::RectTransform>();
        text = digits->AddComponent<engine::ui::Text>();
        // The digits start transparent and become visible as they slide out.
        text->color.a = 0.0f;
        // Lives until the end of `SetUp`, so the timer wakes after the five assignments below and
        // not inside `AddComponent`, when its references would still be null.
        engine::LifecycleBatch batch;
        timer = clock->AddComponent<GameTimer>();
        timer->TimerImage = fill;
        timer->BackGroundImage = background;
        timer->numberTimerRect = panel;
        timer->numberTimeText = text;
        timer->timerButton = button;
    }
    // The recipe is kept in the fixture because the event passes its address; a local one would be
    // gone while the clock is still running. A `timerTime` of 0 means a recipe without a
    // countdown.
    void StartRecipe(int timerTime) {
        recipe = MakeRecipe(1);
        recipe.timerTime = timerTime;
        RecipeSet e;
        e.Recipe = &recipe;
        QEventManager::instance().Raise(e);
    }
    // Whole seconds of play in quarter-second frames.
    static void Play(double seconds) { Frames(static_cast<int>(seconds * 4.0 + 0.5), 0.25); }

    Recipe recipe;
    ClockEvents* events = nullptr;
    GameTimer* timer = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Text* text = nullptr;
};

// Fractions are cut off, not rounded: 59.99 stays at 00:59 and 95.7 gives 1 * 60 + 35. Slightly
// negative values read as zero. There is no hour field, so 6000 s is shown as 100 minutes.
TEST(GameTimerFormat, WholeSecondsAsMinutesAndSeconds) {
    struct Case {
        float seconds;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{
             {95.7f, "01:35"},
             {95.0f, "01:35"},
             {59.99f, "00:59"},
             {0.4f, "00:00"},
             {-0.4f, "00:00"},
             {600.0f, "10:00"},
             {6000.0f, "100:00"},
         })
        EXPECT_EQ(GameTimer::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(GameTimerTest, CountdownRunsOutOnceAndTurnsTheBackgroundRed) {
    EXPECT_EQ(background->color.ToHex(), "ffffff");
    StartRecipe(95);
    EXPECT_EQ(text->text(), "01:35");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(timer->GetTime(), 95.0f);
    EXPECT_TRUE(timer->gameObject()->activeSelf());

    // 190 frames of 0.25 s, half of the 95 s. `timeSpend` is the share used, not seconds, and the
    // remaining 47.5 s lose their fraction in the text.
    Play(47.5);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(timer->timeSpend, 0.5f, 0.01f);
    EXPECT_EQ(text->text(), "00:47");
    EXPECT_FALSE(timer->ParTimeDone());
    EXPECT_EQ(events->timeIsOut, 0);

    // Quarter seconds are exact in binary floating point, so the 380 frames add up to 95 s without
    // drift and the countdown ends within this call.
    Play(47.5);
    EXPECT_TRUE(timer->ParTimeDone());
    EXPECT_EQ(events->timeIsOut, 1);
    EXPECT_EQ(background->color.ToHex(), "de495a");
    // Once time is out, `GetTime` returns the overtime value in place of the seconds left.
    EXPECT_FLOAT_EQ(timer->GetTime(), timer->overTimeSeconds);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_FALSE(timer->startTime);

    Play(30);  // the game goes on; the clock stays out
    EXPECT_EQ(events->timeIsOut, 1);
    EXPECT_TRUE(timer->ParTimeDone());
    EXPECT_EQ(text->text(), "00:00");
}

// Without a countdown the clock's object is switched off and time never runs out, however long the
// play. A press on the button of the hidden clock announces nothing.
TEST_F(GameTimerTest, RecipeWithoutCountdownHidesTheClock) {
    StartRecipe(0);
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_FALSE(timer->startTime);
    Play(200);
    EXPECT_FALSE(timer->ParTimeDone());
    EXPECT_EQ(events->timeIsOut, 0);
    button->Press();
    EXPECT_EQ(events->digitsShown, 0);
}

// A press while the digits are out is dropped and does not extend the showing. The frame counts
// add up at 60 per second: 40, 190 and 250 frames after the press.
TEST_F(GameTimerTest, TapSlidesTheDigitsOutForThreeSeconds) {
    StartRecipe(120);
    button->Press();
    button->Press();  // ignored while showing
    EXPECT_EQ(events->digitsShown, 1);
    EXPECT_TRUE(timer->numbersDisplayed);

    Frames(40);  // 0.67 s: out
    EXPECT_FLOAT_EQ(panel->localPosition().x, GameTimer::kDigitsSlideX);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    Frames(150);  // 3.17 s: still out
    EXPECT_FLOAT_EQ(panel->localPosition().x, GameTimer::kDigitsSlideX);
    EXPECT_TRUE(timer->numbersDisplayed);
    Frames(60);  // 4.17 s: back
    EXPECT_FLOAT_EQ(panel->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    EXPECT_FALSE(timer->numbersDisplayed);

    // Accepted again now that the digits are back, which brings the count to 2.
    button->Press();
    EXPECT_EQ(events->digitsShown, 2);
}

// The scale the bar has when the timer wakes becomes its maximum, and the bar is then emptied.
// Filling scales x and z and leaves y alone: a quarter of (2, 0.5, 1) is (0.5, 0.5, 0.25). Values
// above 1 are clamped, so 3.0 gives the full scale.
TEST_F(LevelTest, VisualTimerFillsFromEmptyToItsAuthoredScale) {
    auto* bar = engine::SceneObject::Create("Bar");
    bar->transform()->SetLocalScale({2.0f, 0.5f, 1.0f});
    VisualTimer* timer = nullptr;
    {
        // Closed before the checks, because the timer reads the bar's scale on waking and needs
        // `fillboxForeground` by then.
        engine::LifecycleBatch batch;
        timer = engine::SceneObject::Create("Progress")->AddComponent<VisualTimer>();
        timer->fillboxForeground = bar;
    }
    EXPECT_EQ(timer->maxScale, engine::Vector3(2.0f, 0.5f, 1.0f));
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(0.0f, 0.5f, 0.0f));
    timer->SetPercentageOfFill(0.25f);
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(0.5f, 0.5f, 0.25f));
    timer->SetPercentageOfFill(3.0f);
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(2.0f, 0.5f, 1.0f));
}

// The icons follow the kind of ingredient: chicken can be cut and fried, bread can be cut but not
// fried, and an empty slot hides its picture along with both icons.
TEST_F(LevelTest, IngredientPanelShowsEachSlotWithItsIcons) {
    struct Row {
        IngredientListElement* element;
        engine::ui::Image *picture, *cut, *fry;
    };
    std::vector<Row> rows;
    IngredientList* list = nullptr;
    {
        engine::LifecycleBatch batch;
        list = engine::SceneObject::Create("Ingredients")->AddComponent<IngredientList>();
        for (int k = 0; k < 3; ++k) {
            auto* row = engine::SceneObject::Create("Row", list->transform());
            // Each image gets a child object of its own, so the tests can see picture, cut and fry
            // icons switched on and off separately.
            auto image = [&](const char* name) {
                return engine::SceneObject::Create(name, row->transform())->AddComponent<engine::ui::Image>();
            };
            Row r{row->AddComponent<IngredientListElement>(), image("Picture"), image("Cut"), image("Fry")};
            r.element->objectImage = r.picture;
            r.element->cutableImage = r.cut;
            r.element->fryableImage = r.fry;
            rows.push_back(r);
        }
        // The list has three named slots; row order here decides which ingredient of the recipe a
        // row shows.
        list->ingredientListElement1 = rows[0].element;
        list->ingredientListElement2 = rows[1].element;
        list->ingredientListElement3 = rows[2].element;
    }
    Recipe recipe = MakeRecipe(1, IngredientKind::Chicken, IngredientKind::Bread, IngredientKind::None);
    RecipeSet e;
    e.Recipe = &recipe;
    QEventManager::instance().Raise(e);

    EXPECT_EQ(rows[0].picture->sprite.path(), "art/food/chicken_raw");
    EXPECT_TRUE(rows[0].cut->gameObject()->activeSelf());
    EXPECT_TRUE(rows[0].fry->gameObject()->activeSelf());
    EXPECT_EQ(rows[1].picture->sprite.path(), "art/food/bread");
    EXPECT_TRUE(rows[1].cut->gameObject()->activeSelf());
    EXPECT_FALSE(rows[1].fry->gameObject()->activeSelf());
    EXPECT_FALSE(static_cast<bool>(rows[2].picture->sprite));
    EXPECT_FALSE(rows[2].picture->gameObject()->activeSelf());  // no plain white tile
    EXPECT_FALSE(rows[2].cut->gameObject()->activeSelf());
    EXPECT_FALSE(rows[2].fry->gameObject()->activeSelf());

    // The same panel gets a second recipe, to show that hiding is not permanent: the slot that was
    // empty has to switch its picture back on.
    Recipe full = MakeRecipe(1, IngredientKind::Chicken, IngredientKind::Bread, IngredientKind::Lettuce);
    e.Recipe = &full;
    QEventManager::instance().Raise(e);
    EXPECT_TRUE(rows[2].picture->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
