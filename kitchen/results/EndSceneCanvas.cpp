/*
 * Decides what the results scene offers and leads the player through its pages. Awake reads the
 * selected level and either offers just the next recipe or sets up the stars, completion bar and
 * navigation buttons. From then on each background click arrives through the event bus and
 * OnEndScreenBackgroundClick picks the next page. No page index is stored: the active page object
 * is the state, so every Show method has to switch the old page off and the new one on. The
 * feedback pages also raise events with the tracker's counts.
 */
#include "kitchen/results/EndSceneCanvas.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "kitchen/level/LevelManager.h"
#include "localization/Localization.h"
#include "localization/LocalizationTextField.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {
namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// A missing object counts as not showing, so the click handler passes over its page.
bool IsShowing(const engine::Ref<engine::SceneObject>& object) {
    auto* o = object.Get();
    return o && o->activeSelf();
}

}  // namespace

void EndSceneCanvas::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("PlateScreen", PlateScreen);
    visitor.Field("FeedbackScreens", FeedbackScreens);
    visitor.Field("HandlingFoodScreen", HandlingFoodScreen);
    visitor.Field("AfterHandlingFoodScreen", AfterHandlingFoodScreen);
    visitor.Field("OtherScreen", OtherScreen);
    visitor.Field("ContinueScreen", ContinueScreen);
    visitor.Field("TopPanel", TopPanel);
    visitor.Field("droppedBreadFeedbackGO", droppedBreadFeedbackGO);
    visitor.Field("timeLimitFeedbackGO", timeLimitFeedbackGO);
    visitor.Field("centerText", centerText);
    visitor.Field("washHandsBeforeCookingStars", washHandsBeforeCookingStars);
    visitor.Field("rinseVegetablesBeforePreparing", rinseVegetablesBeforePreparing);
    visitor.Field("washHandsWithSoapAfterHandlingFoodStars", washHandsWithSoapAfterHandlingFoodStars);
    visitor.Field("washFoodPreparationToolAfterApplyingToFoodStars",
                  washFoodPreparationToolAfterApplyingToFoodStars);
    visitor.Field("cleanWorkshopStars", cleanWorkshopStars);
    visitor.Field("cookMeatAndPoultryThroughStars", cookMeatAndPoultryThroughStars);
    visitor.Field("doNotRinseRawMeatStars", doNotRinseRawMeatStars);
    visitor.Field("doNotConsumeDroppedItemsOrRinseBeforeConsume",
                  doNotConsumeDroppedItemsOrRinseBeforeConsume);
    visitor.Field("finishedWithinTimeLimitStars", finishedWithinTimeLimitStars);
    visitor.Field("completionSlider", completionSlider);
    visitor.Field("clickAnywhereText", clickAnywhereText);
    visitor.Field("nextLevelButton", nextLevelButton);
    visitor.Field("urlButton", urlButton);
    visitor.Field("nextRecipeButton", nextRecipeButton);
    visitor.Field("levelSelectButton", levelSelectButton);
    visitor.Field("showFeedback", showFeedback);
}

// Null entries are not counted here, yet Total counts them. A list of four with one null and two
// correct checks gives 2 of 4.
int EndSceneCanvas::Completed(const IFSAManager::IfsaList& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& check) { return check && check->Correct; }));
}

float EndSceneCanvas::CompletionOf(const IFSAManager& tracker) {
    if (tracker.AllIfsas.empty()) return 0.0f;
    // Both counts are cast to float because integer division would drop the share: 3 of 4 checks
    // must give 0.75, not 0.
    return static_cast<float>(Completed(tracker.AllIfsas)) / static_cast<float>(tracker.AllIfsas.size());
}

void EndSceneCanvas::Awake() {
    ifsaManager = IFSAManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    const LevelDefinition* level = levels->CurrentlySelectedLevel;
    // Remembered for ShowOther. Without a selected level the two recipe flags below keep their
    // default of true and showFeedback keeps the value set on the component.
    levelSelected_ = level != nullptr;
    if (level) {
        showFeedback = level->feedback;
        // One matching recipe is enough, since the results cover the whole level: timer times of 0
        // and 90 set levelHasTimer_, while 0 and 0 clear it.
        levelDropsBread_ = std::any_of(level->RecipesInLevel.begin(), level->RecipesInLevel.end(),
                                       [](const Recipe& r) { return r.dropBread; });
        levelHasTimer_ = std::any_of(level->RecipesInLevel.begin(), level->RecipesInLevel.end(),
                                     [](const Recipe& r) { return r.timerTime > 0; });
    }

    auto* slider = completionSlider.Get();
    if (levels->MoreRecipesInLevel()) {
        // Between the recipes of a level: only the way on to the next one.
        SetActive(nextRecipeButton, true);
        if (slider) slider->gameObject()->SetActive(false);
        SetActive(clickAnywhereText, false);
        // Leaves lastRecipe_ false, which makes the click handler ignore taps, and skips unlocking
        // the next level because this one is not finished yet.
        return;
    }

    lastRecipe_ = true;
    levels->UnlockNextLevel();
    SetTitle("ID_POSTGAME_TOPPANEL_LEVEL_COMPLETED", "LEVEL COMPLETED");
    if (showFeedback) {
        // The tracker can be missing; the stars and the bar then stay as the scene has them.
        if (auto* tracker = ifsaManager.Get()) SetUpStars(*tracker);
        SetActive(clickAnywhereText, true);
    } else if (slider) {
        // SetUpStars is not run without feedback, so the bar would have no computed value to show.
        slider->gameObject()->SetActive(false);
    }
    SetActive(nextRecipeButton, false);

    if (levels->MoreLevelsAvailable()) {
        SetActive(nextLevelButton, true);
        SetActive(urlButton, false);
    } else {
        SetActive(clickAnywhereText, true);
        SetActive(nextLevelButton, false);
        SetActive(levelSelectButton, true);
        // The link button needs both a selected module and a link in it; a module whose link is
        // empty keeps the button hidden.
        const bool hasLink = levels->selectedModule && !levels->selectedModule->QuerritLink.empty();
        SetActive(urlButton, hasLink);
    }
}

void EndSceneCanvas::SetUpStars(IFSAManager& tracker) {
    // Pairs each star row with the tracker list it shows. All pairs have the same types, so a row
    // matched with the wrong list still compiles and shows another group's result. Pointers avoid
    // copying the lists.
    const std::pair<const engine::Ref<Stars>*, const IFSAManager::IfsaList*> rows[] = {
        {&washHandsBeforeCookingStars, &tracker.WashHandsIfsaList},
        {&rinseVegetablesBeforePreparing, &tracker.RinseVegetableIfsaList},
        {&washHandsWithSoapAfterHandlingFoodStars, &tracker.WashHandsWithSoapAfterHandlingFoodList},
        {&washFoodPreparationToolAfterApplyingToFoodStars,
         &tracker.WashFoodPreparationToolAfterApplyingToFoodList},
        {&cleanWorkshopStars, &tracker.CleanWorkTopList},
        {&cookMeatAndPoultryThroughStars, &tracker.CookMeatAndPoultryThroughList},
        {&doNotRinseRawMeatStars, &tracker.doNotRinseRawMeatsList},
        {&doNotConsumeDroppedItemsOrRinseBeforeConsume,
         &tracker.doNotConsumeDroppedItemsOrRinseBeforeConsumeList},
        {&finishedWithinTimeLimitStars, &tracker.finishedWithinTimeLimitsList},
    };
    for (const auto& [row, list] : rows)
        if (auto* stars = row->Get()) stars->SetStars(*list);
    if (auto* slider = completionSlider.Get()) slider->SetSliderValue(CompletionOf(tracker));
}

// Subscribes while the canvas is enabled. OnDisable must remove the same object and method pair,
// or the bus would keep a listener for a canvas that is no longer in use.
void EndSceneCanvas::OnEnable() {
    QEventManager::instance().AddListener<EndScreenBackgroundClick>(
        this, &EndSceneCanvas::OnEndScreenBackgroundClick);
    // Only the target scale of 1 is given, so the text has to start smaller in the scene for the
    // growth to be visible.
    if (auto* text = centerText.Get())
        engine::Tweens::Scale(*text->transform(), 1.0f, kCenterTextSeconds).SetEase(engine::Ease::OutCubic);
}

void EndSceneCanvas::OnDisable() {
    QEventManager::instance().RemoveListener<EndScreenBackgroundClick>(
        this, &EndSceneCanvas::OnEndScreenBackgroundClick);
}

// Does nothing when the panel or its text is missing. The default text is handed to the lookup
// together with the key.
void EndSceneCanvas::SetTitle(const char* key, const char* defaultText) {
    auto* panel = TopPanel.Get();
    auto* title = panel ? panel->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    if (!title) return;
    title->SetText(Orv::Localization::GetLocalizedText(key, defaultText));
    // Registered under the new key, so that a change of language keeps the page's title.
    Orv::Localization::Register(Orv::LocalizationTextField::Basic(title), key);
}

// Moves one page per tap. The else-if chain matters: each Show method activates the page that the
// next test looks for, so separate ifs would run through every page on a single tap. On the
// continue screen no test matches and the tap has no effect.
void EndSceneCanvas::OnEndScreenBackgroundClick(const EndScreenBackgroundClick&) {
    if (!lastRecipe_) return;
    // Without feedback the plate page leads straight to the continue screen, and later taps do
    // nothing because the plate page is then off.
    if (!showFeedback) {
        if (IsShowing(PlateScreen)) ShowContinueScreen();
        return;
    }
    if (IsShowing(PlateScreen))
        ShowHandlingFood();
    else if (IsShowing(HandlingFoodScreen))
        ShowAfterHandlingFood();
    else if (IsShowing(AfterHandlingFoodScreen))
        ShowOther();
    else if (IsShowing(OtherScreen))
        ShowContinueScreen();
}

// Leaves the plate page for the first feedback page. FeedBackStart is raised here alone, before
// the page's own event, so listeners hear of the start once and ahead of the first counts.
void EndSceneCanvas::ShowHandlingFood() {
    auto& bus = QEventManager::instance();
    bus.Raise(FeedBackStart{});
    SetActive(centerText, false);
    SetActive(PlateScreen, false);
    // The holder is switched on along with its first page and stays on for the following ones,
    // which therefore switch only themselves.
    SetActive(FeedbackScreens, true);
    SetActive(HandlingFoodScreen, true);
    ShowFeedbackHandlingFood page;
    // If the tracker is gone the event is still raised, with the counts it was constructed with.
    if (auto* t = ifsaManager.Get()) {
        page.washHandsWithSoapBeforeStartingCompleted = Completed(t->WashHandsIfsaList);
        page.washHandsWithSoapBeforeStartingTotal = Total(t->WashHandsIfsaList);
        page.doNotRinseMeatCompleted = Completed(t->doNotRinseRawMeatsList);
        page.doNotRinseMeatTotal = Total(t->doNotRinseRawMeatsList);
        page.RinseVegetableCompleted = Completed(t->RinseVegetableIfsaList);
        page.RinseVegetableTotal = Total(t->RinseVegetableIfsaList);
    }
    bus.Raise(page);
    SetTitle("ID_POSTGAME_TOPPANEL_FEEDBACK_TEXT", "FEEDBACK");
}

// Second feedback page: the title is left alone, so the one set by ShowHandlingFood remains. The
// event pairs a completed and a total count for hands, tools and worktop.
void EndSceneCanvas::ShowAfterHandlingFood() {
    SetActive(HandlingFoodScreen, false);
    SetActive(AfterHandlingFoodScreen, true);
    ShowFeedbackAfterHandlingFood page;
    if (auto* t = ifsaManager.Get()) {
        page.WashHandsWithSoapCompleted = Completed(t->WashHandsWithSoapAfterHandlingFoodList);
        page.washHandsWithSoapTotal = Total(t->WashHandsWithSoapAfterHandlingFoodList);
        page.cleanToolsWithDetergantCompleted = Completed(t->WashFoodPreparationToolAfterApplyingToFoodList);
        page.cleanToolsWithDetergantTotal = Total(t->WashFoodPreparationToolAfterApplyingToFoodList);
        page.cleanWorktopCompleted = Completed(t->CleanWorkTopList);
        page.cleanWorktopTotal = Total(t->CleanWorkTopList);
    }
    QEventManager::instance().Raise(page);
}

void EndSceneCanvas::ShowOther() {
    SetActive(AfterHandlingFoodScreen, false);
    // Without a selected level nothing is known about its recipes, so both optional blocks stay as
    // the scene has them.
    if (levelSelected_) {
        SetActive(timeLimitFeedbackGO, levelHasTimer_);
        SetActive(droppedBreadFeedbackGO, levelDropsBread_);
    }
    SetActive(OtherScreen, true);
    ShowFeedbackOther page;
    if (auto* t = ifsaManager.Get()) {
        page.CheckMeatTempCompleted = Completed(t->CookMeatAndPoultryThroughList);
        page.CheckMeatTempTotal = Total(t->CookMeatAndPoultryThroughList);
        page.ThrowOutDroppedFoodCompleted = Completed(t->doNotConsumeDroppedItemsOrRinseBeforeConsumeList);
        page.ThrowOutDroppedFoodTotal = Total(t->doNotConsumeDroppedItemsOrRinseBeforeConsumeList);
        page.finishWithinTimeLimitCompleted = Completed(t->finishedWithinTimeLimitsList);
        page.finishWithinTimeLimitTotal = Total(t->finishedWithinTimeLimitsList);
    }
    // These tell listeners whether the dropped-food and time-limit counts apply to the level.
    // Without a selected level both are sent as true.
    page.DroppedItems = levelDropsBread_;
    page.TimerIsOn = levelHasTimer_;
    QEventManager::instance().Raise(page);
}

// Reached from the plate page or from the last feedback page, so it switches both off, and it
// switches the holder on because the route without feedback has not done so.
void EndSceneCanvas::ShowContinueScreen() {
    SetActive(PlateScreen, false);
    SetActive(OtherScreen, false);
    SetActive(centerText, false);
    SetActive(FeedbackScreens, true);
    SetActive(ContinueScreen, true);
    QEventManager::instance().Raise(EndScreenContinueScreen{});
    SetTitle("ID_POSTGAME_TOPPANEL_CONTINUE_TEXT", "CONTINUE ?");
    // Nothing further to tap through.
    SetActive(clickAnywhereText, false);
    if (auto* slider = completionSlider.Get()) slider->gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::V2
