/*
 * Plays levels to their end with simulated taps, keys and stepped time, then checks what the
 * results pages show, which events went out and where the session stands. A test calls
 * StartSession first, because that sets the tracker, levels and events pointers the rest reads. It
 * then either plays the kitchen and taps the leave button, or fills the tracker's lists by hand
 * and opens the results directly. Table tests call FreshWorld after a case, which destroys the
 * objects behind those pointers, so the next case has to start its own session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "kitchen/results/Star.h"
#include "tests/kitchen/results/ResultsFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

TEST_F(ResultsTest, LeavingTheKitchenClosesTheRecipeAndLoadsTheResultsOverTheKitchen) {
    StartSession({{1, true}});
    PlayRecipeAndLeave();

    EXPECT_FALSE(Find("Kitchen Canvas/InGameGUI")->activeSelf());
    // The kitchen puts the plate at (8, 1, 0) under the table, so a zero local position shows that
    // leaving moved it.
    EXPECT_EQ(Find("Table/Plate")->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
    // The leave-kitchen check decided every check before LeaveKitchen went out.
    ASSERT_EQ(tracker->AllIfsas.size(), 14u);
    for (const auto& check : tracker->AllIfsas) EXPECT_TRUE(check->Checked());
    EXPECT_EQ(events->Count<LeaveKitchen>(), 1);
    // Both scenes must be loaded at once; a plain load of the results would have dropped the
    // kitchen.
    EXPECT_NE(engine::SceneManager::GetSceneByName("EndScene"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName(kKitchen), nullptr);
    // The button slides out: the results pages are drawn over the kitchen, which shows through.
    world().StepSeconds(0.8);
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(LeaveKitchenButtonOf()->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, LeaveKitchenButton::kHiddenY);

    // A second tap (the button object is still there under the results) changes nothing.
    LeaveKitchenButtonOf()->OnClickedButton();
    world().StepFrames(2);
    EXPECT_EQ(events->Count<LeaveKitchen>(), 1);
    // GetSceneByName cannot show a duplicate, so the loaded scenes are counted; each comparison
    // adds 0 or 1.
    int endScenes = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        endScenes += engine::SceneManager::GetSceneAt(i).name() == "EndScene";
    EXPECT_EQ(endScenes, 1);
}

// Spells out the steps of PlayRecipeAndLeave because the camera has to be moved between loading
// the kitchen and tapping the button.
TEST_F(ResultsTest, LeavingTheKitchenTurnsTheCameraToTheServedPlate) {
    StartSession({{1, true}});
    engine::SceneManager::LoadScene(kKitchen);
    SetRecipe();
    world().StepFrames(1);
    engine::Camera::main()->transform()->SetPosition({25.0f, 0.0f, -10.0f});  // served from another station
    LeaveKitchenButtonOf()->DisplayButton();
    world().StepSeconds(1.0);
    Tap(Find("Kitchen Canvas/LeaveKitchenButton"));
    // The extra 0.1 s lets the camera move finish. The plate is by then centred on the table at x
    // = 0, so the camera has travelled from 25 to 0.
    world().StepSeconds(LeaveKitchenButton::kCameraToPlateSeconds + 0.1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->transform()->position().x,
                    Find("Table/Plate")->transform()->position().x);
}

// Key A brings the button in and key B sends it out. No recipe is set, as the slide and the pulse
// don't depend on the tracker's lists.
TEST_F(ResultsTest, EndButtonsSlideInPulseAndSlideOutWithTheDeveloperKeys) {
    StartSession({{1, true}});
    engine::SceneManager::LoadScene(kKitchen);
    world().StepFrames(1);
    auto* button = LeaveKitchenButtonOf();
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(button->transform());

    engine::Input::SimulateKeyPress("A");
    world().StepSeconds(0.8);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, LeaveKitchenButton::kShownY);
    // The slide is over by now, yet the sequence must still run, because the pulse belongs to the
    // same id.
    EXPECT_TRUE(engine::Tweens::IsTweening(LeaveKitchenButton::kSequenceId));
    world().StepSeconds(1.0);  // into the pulse
    EXPECT_GT(button->transform()->localScale().x, 1.0f);

    engine::Input::SimulateKeyPress("B");
    world().StepSeconds(0.8);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, LeaveKitchenButton::kHiddenY);
    // Sliding out has to stop the pulse and restore the scale; a pulse cut off midway would
    // otherwise leave the button enlarged.
    EXPECT_FALSE(engine::Tweens::IsTweening(LeaveKitchenButton::kSequenceId));
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
}

// The first level has two recipes and a second, locked level follows, so both the score and the
// unlock must wait for the second recipe.
TEST_F(ResultsTest, TwoRecipeLevelOffersOnlyTheNextRecipeThenScoresBothRecipes) {
    StartSession({{2, true}, {1, true}});
    PlayRecipeAndLeave();

    EXPECT_TRUE(Shown("NextRecipeButton"));
    EXPECT_FALSE(Shown("CompletionBar"));
    EXPECT_FALSE(Shown("ClickAnywhere"));
    EXPECT_FALSE(Shown("FeedbackScreens/ContinueScreen/Card/NextLevelButton"));
    EXPECT_TRUE(levels->AllLevels[1]->locked) << "no unlock before the last recipe";
    // The taps are still reported as events, but with a recipe left to play they must not turn the
    // page.
    TapBackground();
    TapBackground();
    EXPECT_EQ(events->Count<EndScreenBackgroundClick>(), 2);
    EXPECT_TRUE(Shown("PlateScreen"));
    EXPECT_EQ(events->Count<FeedBackStart>(), 0);

    Tap(End("NextRecipeButton"));
    world().StepFrames(2);
    EXPECT_EQ(levels->currentlySelectedRecipe, 1);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("EndScene"), nullptr);
    ASSERT_NE(engine::SceneManager::GetSceneByName(kKitchen), nullptr);

    // The next-recipe button has already loaded the kitchen, so the rest of PlayRecipeAndLeave is
    // repeated here without its load. LevelStarted is raised only for a level's first recipe, so
    // this reset adds to the checks of the first one.
    SetRecipe();
    world().StepFrames(1);
    LeaveKitchenButtonOf()->DisplayButton();
    world().StepSeconds(1.0);
    Tap(Find("Kitchen Canvas/LeaveKitchenButton"));
    world().StepFrames(2);

    EXPECT_FALSE(Shown("NextRecipeButton"));
    EXPECT_TRUE(Shown("CompletionBar"));
    EXPECT_FALSE(levels->AllLevels[1]->locked);
    // The totals cover both recipes: one hand-washing check each gives 2, four tool checks each
    // give 8, and 14 checks each give 28 in all.
    EXPECT_EQ(canvas()->washHandsBeforeCookingStars->maxNumberOfStars, 2);
    EXPECT_EQ(canvas()->washFoodPreparationToolAfterApplyingToFoodStars->maxNumberOfStars, 8);
    EXPECT_EQ(tracker->AllIfsas.size(), 28u);
}

// Four possible stars is the limit for drawing them singly. From five on, the row keeps one star
// and shows earned and possible as numbers, so 3 of 6 reads as one lit star with "3" and "6".
TEST_F(ResultsTest, StarRowsDrawUpToFourStarsAndCountLargerRowsInFigures) {
    struct Case {
        int possible, earned;
        std::vector<bool> visible;  // the four star pictures
        bool numbers;
    };
    for (const auto& c : std::vector<Case>{
             {6, 3, {true, false, false, false}, true},
             {4, 3, {true, true, true, true}, false},
             {2, 2, {true, true, false, false}, false},
             {5, 0, {true, false, false, false}, true},
         }) {
        SCOPED_TRACE(std::to_string(c.earned) + " of " + std::to_string(c.possible));
        StartSession({{1, true}});
        // SetRecipe is not called, so only this list holds checks and the awards counted below can
        // come from no other row.
        Fill(tracker->WashFoodPreparationToolAfterApplyingToFoodList, c.earned, c.possible);
        OpenResults();
        TapBackground();
        TapBackground();  // the second page holds the tools row
        // Long enough for a full row of four: the first star lights about 1 s after the page shows
        // and the others 0.6 s apart, so the fourth comes at about 2.8 s.
        world().StepSeconds(3.5);

        const std::string row = "FeedbackScreens/AfterHandlingFoodScreen/Card/WashTools/Stars/";
        // The row path ends in a slash for the child names; dropping it gives the object that
        // holds the Stars component.
        auto* stars = End(row.substr(0, row.size() - 1))->GetComponent<Stars>();
        EXPECT_EQ(stars->UsesNumbers(), c.numbers);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Shown(row + "Star " + std::to_string(i + 1)), c.visible[i]) << i;
        EXPECT_EQ(Shown(row + "Completed"), c.numbers);
        EXPECT_EQ(Shown(row + "OutOf"), c.numbers);
        EXPECT_EQ(Shown(row + "Total"), c.numbers);
        if (c.numbers) {
            EXPECT_EQ(TextOf(row + "Completed"), std::to_string(c.earned));
            EXPECT_EQ(TextOf(row + "Total"), std::to_string(c.possible));
        }
        // In figures the single star lights if anything was earned: 3 of 6 gives 1 and 0 of 5
        // gives 0. Otherwise there is one per earned check, so 3 of 4 gives 3.
        const int lit = c.numbers ? (c.earned > 0 ? 1 : 0) : c.earned;
        for (int i = 0; i < 4; ++i) {
            // Hidden stars are checked as well; for 2 of 2 the third and fourth must keep the
            // unearned colour and picture.
            auto* image = End(row + "Star " + std::to_string(i + 1))->GetComponent<engine::ui::Image>();
            EXPECT_EQ(image->color == stars->yellowColor, i < lit) << i;
            // Not by colour alone: an earned star is filled, an unearned one an outline.
            EXPECT_EQ(image->sprite.path(), i < lit ? Star::kEarnedPicture : Star::kUnearnedPicture) << i;
        }
        // Every row of the page lights its stars; this row's awards are its own indices 0, 1, ...
        std::vector<int> awarded;
        for (const auto* e : events->All<StarAwarded>()) awarded.push_back(e->newStars);
        // Index 0 must appear once when any star is lit and not at all otherwise; the size check
        // then rules out extra awards.
        EXPECT_EQ(std::count(awarded.begin(), awarded.end(), 0), (lit > 0 ? 1 : 0));
        EXPECT_EQ(static_cast<int>(awarded.size()), lit);
        FreshWorld();
    }
}

// The first page has three rows with one check each, but only hand washing is right, so it awards
// a single star. The second page has two to award, which brings the running count to 3.
TEST_F(ResultsTest, StarsLightOneAfterTheOther) {
    StartSession({{1, true}});
    Fill(tracker->WashHandsIfsaList, 1, 1);
    Fill(tracker->doNotRinseRawMeatsList, 0, 1);
    Fill(tracker->RinseVegetableIfsaList, 0, 1);
    Fill(tracker->CleanWorkTopList, 2, 2);
    OpenResults();
    TapBackground();
    // Stepping to just before and just after 1 s pins the delay from both sides.
    world().StepSeconds(0.9);
    EXPECT_EQ(events->Count<StarAwarded>(), 0);
    world().StepSeconds(0.2);
    EXPECT_EQ(events->Count<StarAwarded>(), 1);
    TapBackground();  // two stars of the worktop row: at 1 s and 1.6 s after the page shows
    world().StepSeconds(1.1);
    EXPECT_EQ(events->Count<StarAwarded>(), 2);
    world().StepSeconds(0.6);
    ASSERT_EQ(events->Count<StarAwarded>(), 3);
    // The third award overall is the second star of the worktop row, and its index starts again
    // from 0 in that row, hence 1.
    EXPECT_EQ(events->All<StarAwarded>()[2]->newStars, 1);
}

// With feedback off, the one tap must skip the three feedback pages, so FeedBackStart never goes
// out. The second level is there so that a next-level button can be offered.
TEST_F(ResultsTest, LevelWithoutFeedbackReachesTheContinueScreenInOneTap) {
    StartSession({{1, false}, {1, false}});
    PlayRecipeAndLeave();
    EXPECT_FALSE(Shown("CompletionBar"));
    EXPECT_EQ(Title(), "LEVEL COMPLETED");  // capitals, as every other header
    // Checks that the localization data holds the title's key, since the comparison above sees
    // only the resulting text.
    EXPECT_TRUE(Orv::Localization::GetLocalizedText("ID_POSTGAME_TOPPANEL_LEVEL_COMPLETED").has_value());

    TapBackground();
    EXPECT_FALSE(Shown("PlateScreen"));
    EXPECT_TRUE(Shown("FeedbackScreens/ContinueScreen"));
    EXPECT_FALSE(Shown("FeedbackScreens/HandlingFoodScreen"));
    EXPECT_FALSE(Shown("ClickAnywhere"));
    EXPECT_EQ(events->Count<EndScreenContinueScreen>(), 1);
    EXPECT_EQ(events->Count<FeedBackStart>(), 0);
    EXPECT_EQ(Title(),
              Orv::Localization::GetLocalizedText("ID_POSTGAME_TOPPANEL_CONTINUE_TEXT", "CONTINUE ?"));
    EXPECT_TRUE(Shown("FeedbackScreens/ContinueScreen/Card/NextLevelButton"));

    // The continue screen is the last page: another tap must neither turn it nor report it again.
    TapBackground();
    EXPECT_EQ(events->Count<EndScreenContinueScreen>(), 1);
}

// Walks the pages in order with one tap each. The two cases switch the dropped-bread and
// time-limit rows on and off together, and the reported totals have to agree with the rows shown.
TEST_F(ResultsTest, FeedbackPagesFollowTapsAndReportTheirCounts) {
    struct Case {
        bool dropBread;
        int timerTime;
    };
    for (const auto& c : std::vector<Case>{{true, 90}, {false, 0}}) {
        SCOPED_TRACE(c.dropBread ? "bread and clock" : "neither");
        StartSession({{1, true, c.dropBread, c.timerTime}});
        PlayRecipeAndLeave();
        EXPECT_TRUE(Shown("ClickAnywhere"));
        EXPECT_TRUE(Shown("PlateScreen/CenterText"));

        TapBackground();
        EXPECT_EQ(events->Count<FeedBackStart>(), 1);
        EXPECT_FALSE(Shown("PlateScreen"));
        EXPECT_TRUE(Shown("FeedbackScreens/HandlingFoodScreen"));
        EXPECT_EQ(Title(),
                  Orv::Localization::GetLocalizedText("ID_POSTGAME_TOPPANEL_FEEDBACK_TEXT", "FEEDBACK"));
        ASSERT_EQ(events->Count<ShowFeedbackHandlingFood>(), 1);
        auto* first = events->All<ShowFeedbackHandlingFood>()[0];
        // The kitchen is left without doing anything in it. Hand washing therefore counts as 0 of
        // 1, while not rinsing the meat counts as done, since nothing was rinsed.
        EXPECT_EQ(first->washHandsWithSoapBeforeStartingTotal, 1);
        EXPECT_EQ(first->washHandsWithSoapBeforeStartingCompleted, 0) << "never washed";
        EXPECT_EQ(first->doNotRinseMeatCompleted, 1);

        TapBackground();
        EXPECT_FALSE(Shown("FeedbackScreens/HandlingFoodScreen"));
        EXPECT_TRUE(Shown("FeedbackScreens/AfterHandlingFoodScreen"));
        ASSERT_EQ(events->Count<ShowFeedbackAfterHandlingFood>(), 1);
        EXPECT_EQ(events->All<ShowFeedbackAfterHandlingFood>()[0]->cleanToolsWithDetergantTotal, 4);

        TapBackground();
        EXPECT_TRUE(Shown("FeedbackScreens/OtherScreen"));
        // A row without a check is hidden, not shown with zero stars; its total in the event is 0
        // as well.
        EXPECT_EQ(Shown("FeedbackScreens/OtherScreen/Card/DroppedBreadFeedback"), c.dropBread);
        EXPECT_EQ(Shown("FeedbackScreens/OtherScreen/Card/TimeLimitFeedback"), c.timerTime > 0);
        ASSERT_EQ(events->Count<ShowFeedbackOther>(), 1);
        auto* other = events->All<ShowFeedbackOther>()[0];
        EXPECT_EQ(other->DroppedItems, c.dropBread);
        EXPECT_EQ(other->TimerIsOn, c.timerTime > 0);
        EXPECT_EQ(other->ThrowOutDroppedFoodTotal, c.dropBread ? 1 : 0);
        EXPECT_EQ(other->finishWithinTimeLimitTotal, c.timerTime > 0 ? 1 : 0);

        TapBackground();
        EXPECT_FALSE(Shown("FeedbackScreens/OtherScreen"));
        EXPECT_TRUE(Shown("FeedbackScreens/ContinueScreen"));
        EXPECT_FALSE(Shown("ClickAnywhere"));
        EXPECT_FALSE(Shown("CompletionBar"));
        EXPECT_EQ(events->Count<EndScreenContinueScreen>(), 1);
        TapBackground();
        EXPECT_EQ(events->Count<EndScreenContinueScreen>(), 1);
        FreshWorld();
    }
}

// A level that follows takes precedence: with two levels only the next-level button shows, even
// though the module has a survey link. On the last level the level selection takes its place, and
// the survey joins it if there is a link.
TEST_F(ResultsTest, LastLevelOffersLevelSelectionAndTheSurveyOnlyWithALink) {
    struct Case {
        int levelCount;
        std::string link;
        bool nextLevel, levelSelect, survey;
    };
    for (const auto& c : std::vector<Case>{
             {2, "https://survey.example.org/?pid={PID}", true, false, false},
             {1, "", false, true, false},
             {1, "https://survey.example.org/?pid={PID}", false, true, true},
         }) {
        SCOPED_TRACE(std::to_string(c.levelCount) + " levels, link \"" + c.link + "\"");
        // Feedback is off in these levels, so a single background tap reaches the continue screen.
        StartSession(std::vector<LevelSpec>(static_cast<std::size_t>(c.levelCount), LevelSpec{1, false}), 0,
                     c.link);
        PlayRecipeAndLeave();
        TapBackground();
        const std::string card = "FeedbackScreens/ContinueScreen/Card/";
        EXPECT_EQ(Shown(card + "NextLevelButton"), c.nextLevel);
        EXPECT_EQ(Shown(card + "LevelSelectButton"), c.levelSelect);
        EXPECT_EQ(Shown(card + "SurveyButton"), c.survey);
        FreshWorld();
    }
}

// AllIfsas is filled directly, so the expected share is exactly 10 of 14. The target is known as
// soon as the page opens, while the slider itself waits and then climbs to it.
TEST_F(ResultsTest, CompletionBarFillsToTheShareOfChecksDoneRight) {
    StartSession({{1, true}});
    Fill(tracker->AllIfsas, 10, 14);
    OpenResults();
    auto* bar = End("CompletionBar")->GetComponent<CompletionSlider>();
    auto* slider = bar->slider.Get();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(bar->particleSystem.Get(), nullptr);
    EXPECT_FLOAT_EQ(bar->sliderValue, 10.0f / 14.0f);

    // The bar must still be empty just before 1 s; by about 1.2 s it has started, with its event
    // sent and the particles playing.
    world().StepSeconds(0.9);
    EXPECT_EQ(events->Count<CompletionBarActivated>(), 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    world().StepSeconds(0.3);
    EXPECT_EQ(events->Count<CompletionBarActivated>(), 1);
    EXPECT_TRUE(bar->particleSystem->isPlaying());
    world().StepSeconds(2.0);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f / 14.0f);
    // 10 / 14 is 71.43%, cut to 71%. By now the fill is over, so the particles must have stopped
    // and the event must not have been sent again.
    EXPECT_EQ(TextOf("CompletionBar/Inner/Percentage"), "71%");
    EXPECT_FALSE(bar->particleSystem->isPlaying());
    EXPECT_EQ(events->Count<CompletionBarActivated>(), 1);
}

// A plain TEST, because PercentText is static and needs no world.
TEST(CompletionSliderText, TruncatesToWholePercent) {
    struct Case {
        float value;
        std::string text;
    };
    // 0.999 must stay at 99%, so 100% means that all checks were right. 7/10 and 29/100 are stored
    // as floats slightly below their true values; cutting the exact product would give 69 and 28,
    // yet the text has to say 70% and 29%.
    for (const auto& c : std::vector<Case>{{10.0f / 14.0f, "71%"},
                                           {7.0f / 10.0f, "70%"},
                                           {0.999f, "99%"},
                                           {1.0f, "100%"},
                                           {0.0f, "0%"},
                                           {29.0f / 100.0f, "29%"}})
        EXPECT_EQ(CompletionSlider::PercentText(c.value), c.text) << c.value;
}

// Each button is tapped twice to show that one press counts. A next-level press handled twice
// would try to go past the second and last level instead of stopping at index 1.
TEST_F(ResultsTest, NavigationButtonsMoveTheSessionOn) {
    struct Case {
        std::string button;
        std::string scene;
        int level;  // -1: none selected
        int recipe;
    };
    for (const auto& c : std::vector<Case>{
             {"NextLevelButton", kKitchen, 1, 0},
             {"RestartButton", kKitchen, 0, 0},
             {"MainMenuButton", kMenu, 0, 0},
         }) {
        SCOPED_TRACE(c.button);
        StartSession({{1, false}, {1, false}});
        PlayRecipeAndLeave();
        TapBackground();
        Tap(End("FeedbackScreens/ContinueScreen/Card/" + c.button));
        // End throws if the object is gone, so this line also relies on the results scene still
        // being loaded one frame after the first tap.
        Tap(End("FeedbackScreens/ContinueScreen/Card/" + c.button));  // a second tap before the load
        world().StepFrames(2);
        EXPECT_EQ(engine::SceneManager::GetSceneByName("EndScene"), nullptr);
        // A count of one shows that the new load replaced both the results and the kitchen beneath
        // them.
        EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
        EXPECT_EQ(engine::SceneManager::GetSceneAt(0).name(), c.scene);
        // The level is dereferenced next, so a missing selection has to end the test here.
        ASSERT_NE(levels->CurrentlySelectedLevel, nullptr);
        EXPECT_EQ(levels->CurrentlySelectedLevel->levelIndex, c.level);
        EXPECT_EQ(levels->currentlySelectedRecipe, c.recipe);
        FreshWorld();
    }

    // Level selection is kept out of the table because it leaves no level selected, which the
    // table's checks require. The module has a single level, since the button is offered only
    // after the last one.
    StartSession({{1, false}});
    PlayRecipeAndLeave();
    TapBackground();
    Tap(End("FeedbackScreens/ContinueScreen/Card/LevelSelectButton"));
    world().StepFrames(2);
    EXPECT_EQ(levels->CurrentlySelectedLevel, nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName(kMenu), nullptr);
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
