#pragma once
// The results scene, loaded over the kitchen once the meal is served.
//
// After a recipe that is not the last of its level it only offers the next recipe. After the last
// one the level counts as completed (the next level is unlocked); a level that asks for feedback
// then shows a row of stars for each group of food-safety actions and the overall completion bar,
// computed from the tracker's lists (which cover every recipe of the level). Taps on the
// background move through the pages: plate page, the three feedback pages (feedback levels only),
// then the continue screen with the navigation buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "kitchen/results/CompletionSlider.h"
#include "kitchen/results/Stars.h"
#include "kitchen/tracker/IFSAManager.h"
#include "kitchen/tracker/Ifsa.h"

struct EndScreenBackgroundClick;

namespace Game::Scripts::V2 {

class EndSceneCanvas : public engine::Component {
public:
    static constexpr float kCenterTextSeconds = 1.0f;

    // The first page: the served plate with centerText.
    engine::Ref<engine::SceneObject> PlateScreen;
    // The holder of the three feedback pages and the continue screen, and the pages.
    engine::Ref<engine::SceneObject> FeedbackScreens;
    engine::Ref<engine::SceneObject> HandlingFoodScreen;
    engine::Ref<engine::SceneObject> AfterHandlingFoodScreen;
    engine::Ref<engine::SceneObject> OtherScreen;
    engine::Ref<engine::SceneObject> ContinueScreen;
    // Its text (the first one below it) is the page title.
    engine::Ref<engine::SceneObject> TopPanel;
    // Optional blocks of the third page.
    engine::Ref<engine::SceneObject> droppedBreadFeedbackGO;
    engine::Ref<engine::SceneObject> timeLimitFeedbackGO;
    // The message of the plate page; it grows in when the canvas is enabled.
    engine::Ref<engine::SceneObject> centerText;

    engine::Ref<Stars> washHandsBeforeCookingStars;
    engine::Ref<Stars> rinseVegetablesBeforePreparing;
    engine::Ref<Stars> washHandsWithSoapAfterHandlingFoodStars;
    engine::Ref<Stars> washFoodPreparationToolAfterApplyingToFoodStars;
    engine::Ref<Stars> cleanWorkshopStars;
    engine::Ref<Stars> cookMeatAndPoultryThroughStars;
    engine::Ref<Stars> doNotRinseRawMeatStars;
    engine::Ref<Stars> doNotConsumeDroppedItemsOrRinseBeforeConsume;
    engine::Ref<Stars> finishedWithinTimeLimitStars;

    engine::Ref<CompletionSlider> completionSlider;
    engine::Ref<engine::SceneObject> clickAnywhereText;
    // The tracker (set when the canvas is created).
    engine::Ref<IFSAManager> ifsaManager;
    engine::Ref<engine::SceneObject> nextLevelButton;
    // The survey link button.
    engine::Ref<engine::SceneObject> urlButton;
    engine::Ref<engine::SceneObject> nextRecipeButton;
    engine::Ref<engine::SceneObject> levelSelectButton;
    bool showFeedback = true;

    // Share of the level's checks done right (0 without checks), over AllIfsas: the checks left
    // out of their category lists count too.
    static float CompletionOf(const IFSAManager& tracker);
    static int Completed(const IFSAManager::IfsaList& list);
    static int Total(const IFSAManager::IfsaList& list) { return static_cast<int>(list.size()); }

    void OnEndScreenBackgroundClick(const EndScreenBackgroundClick& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUpStars(IFSAManager& tracker);
    void ShowContinueScreen();
    void ShowHandlingFood();
    void ShowAfterHandlingFood();
    void ShowOther();
    void SetTitle(const char* key, const char* defaultText);
    // The results follow the last recipe of the level (the pages can be moved through).
    bool lastRecipe_ = false;
    // Some recipe of the level drops bread / has a clock (both, without a selected level).
    bool levelDropsBread_ = true;
    bool levelHasTimer_ = true;
    bool levelSelected_ = false;
};

}  // namespace Game::Scripts::V2
