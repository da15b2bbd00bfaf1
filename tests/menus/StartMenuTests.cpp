// The packaged start menu driven through real clicks: pages and titles, the level buttons, the
// content error, the options panel and the language flags.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/LevelButton.h"
#include "menus/LevelSelection.h"
#include "menus/OptionsMenu.h"
#include "tests/menus/StartMenuFixture.h"

namespace menus_test {
namespace {

using engine::LogSeverity;

// Beyond the visible content this guards the packaged data: any error or warning logged while the
// menu opens fails the test.
TEST_F(StartMenuTest, OpensOnTheHomeContentWithTheLogoAndNoProblems) {
    Open();
    world.StepFrames(2);
    // The first recorded line is added to the failure message; the empty check is needed because
    // front() on an empty list is undefined.
    EXPECT_EQ(log.Count(LogSeverity::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    EXPECT_TRUE(Shown(Path(kMenu, "Home/Play Button")));
    EXPECT_TRUE(Shown(Path(kMenu, "Top Panel/Logo")));
    EXPECT_FALSE(Shown(Path(kMenu, "Top Panel/Title")));
    EXPECT_FALSE(Shown(kLevels));
    EXPECT_FALSE(Shown(Path(kMenu, "Loading")));
    EXPECT_EQ(TextOf(Path(kMenu, "Home/Play Button/Label")), "Play");
    EXPECT_EQ(TextOf(Path(kMenu, "Top Panel/Logo/Tagline")), "A kitchen game about food safety");
    // Reads what the last stepped frame drew. The placeholder check applies to sprite commands
    // only, so other kinds of drawing cannot fail it.
    for (const auto& command : engine::RenderPipeline::LastDrawList())
        EXPECT_FALSE(command.kind == engine::DrawKind::Sprite && command.isPlaceholder())
            << "a picture is missing";
}

TEST_F(StartMenuTest, PlayShowsTheLevelsInOrderWithLockedOnesDimmedAndClosed) {
    Open();
    Click(Path(kMenu, "Home/Play Button"));
    world.StepFrames(1);  // the level selection starts and builds its buttons

    EXPECT_TRUE(Shown(kLevels));
    EXPECT_FALSE(Shown(Path(kMenu, "Top Panel/Logo")));
    EXPECT_EQ(TextOf(Path(kMenu, "Top Panel/Title")), "Choose a level");
    auto& selection = Get<LevelSelection>(kLevels);
    // ASSERT rather than EXPECT, because the loop below indexes the first three buttons and must
    // not run on a shorter list.
    ASSERT_EQ(selection.levelButtons().size(), 3u);
    // Each card's plate shows its own level's vegetable (the packaged first module: lettuce,
    // avocado, broccoli), with the bread all three levels use.
    const char* sides[] = {"art/food/lettuce_cut", "art/food/avocado_cut", "art/food/broccoli_cut"};
    // The index counts from 0 but the object names count from 1: i = 0 is "Level Button 1", the
    // one unlocked level, and i = 1 and 2 are locked.
    for (int i = 0; i < 3; ++i) {
        const std::string button = Path(kGrid, "Level Button " + std::to_string(i + 1));
        const bool locked = i > 0;  // the packaged first module unlocks only its first level
        SCOPED_TRACE(button);
        // Compares addresses: the list and the scene path must lead to the same component, which
        // also proves that the list is in level order.
        EXPECT_EQ(selection.levelButtons()[static_cast<std::size_t>(i)].Get(), &Get<LevelButton>(button));
        EXPECT_EQ(TextOf(Path(button, "Name")), "Level " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(Get<engine::ui::Text>(Path(button, "Name")).color.a, locked ? 0.3f : 1.0f);
        EXPECT_EQ(Shown(Path(button, "Locked")), locked);
        EXPECT_EQ(Get<engine::ui::Button>(button).IsInteractable(), !locked);
        EXPECT_TRUE(Shown(Path(button, "Dish/Side")));
        EXPECT_EQ(Get<engine::ui::Image>(Path(button, "Dish/Side")).sprite.path(), sides[i]);
        EXPECT_TRUE(Shown(Path(button, "Dish/Bread")));
    }
    EXPECT_EQ(TextOf(Path(kGrid, "Level Button 2/Locked")), "Locked");
    EXPECT_FALSE(Shown(Path(kGrid, "Level Button")));  // the template stays hidden

    // A locked level ignores the click: no event, no kitchen, still on the level page.
    Click(Path(kGrid, "Level Button 2"));
    // A few extra frames give a level that was opened wrongly time to show up as an event or a
    // scene change.
    world.StepFrames(3);
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(manager->CurrentlySelectedLevel, nullptr);
    EXPECT_TRUE(Shown(kLevels));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "StartMenuScene");
}

// Follows one click from the level page to the kitchen. The click's own frame raises the event,
// selects the level, resets the recipe and shows the loading page; the scene change comes later
// and is waited for separately.
TEST_F(StartMenuTest, ChoosingALevelShowsTheLoadingPageAndOpensTheKitchenAtItsFirstRecipe) {
    Open();
    Click(Path(kMenu, "Home/Play Button"));
    world.StepFrames(1);
    manager->currentlySelectedRecipe = 1;  // left over from an earlier level

    Click(Path(kGrid, "Level Button 1"));
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(manager->CurrentlySelectedLevel, manager->AllLevels[0]);
    EXPECT_EQ(manager->currentlySelectedRecipe, 0);
    // Checked before the wait, since the loading page belongs to the menu scene and goes away with
    // it.
    EXPECT_TRUE(Shown(Path(kMenu, "Loading")));
    EXPECT_FALSE(Shown(kLevels));

    // ASSERT ends the test if the kitchen does not become active within the limit, as the checks
    // after it make sense only in that scene.
    ASSERT_TRUE(
        world.StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "MainScene 1"; }, 10));
    EXPECT_NE(engine::SceneObject::Find("Kitchen"), nullptr);
    // The menu scene has to be unloaded, not just inactive behind the kitchen.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("StartMenuScene"), nullptr);
    // The counter lives in the persistent scene, so it is still valid here and shows that the load
    // raised no second event.
    EXPECT_EQ(counter->count, 1);
}

TEST_F(StartMenuTest, HomeGoesBackAndShowsTheLogoUnlessTheModuleIsModuleOne) {
    struct Case {
        const char* query;
        bool logo;
    };
    for (const auto& c : std::vector<Case>{
             {"m=303", false},  // module 3 has id 3 and no logo
             {"m=291", true},   // module 2 has id 2 and the logo
             {"m=165", false},  // module 1: the top panel is left as it is, without the logo
         }) {
        SCOPED_TRACE(c.query);
        // Each case starts a new game: Open() creates another counter and level manager, so those
        // of the previous case have to go first. The kitchen scene is registered again after the
        // reset, here with nothing in it.
        engine::SceneManager::Reset();
        engine::SceneManager::RegisterScene("MainScene 1", [](engine::Scene&) {});
        Open(c.query);
        Click(Path(kMenu, "Home/Play Button"));
        world.StepFrames(1);
        Click(Path(kLevels, "Home Button"));
        EXPECT_FALSE(Shown(kLevels));
        EXPECT_TRUE(Shown(Path(kMenu, "Home/Play Button")));
        // The logo was hidden on the level page, so this checks what Home puts back: for m=291 it
        // returns, for m=303 and m=165 it stays hidden.
        EXPECT_EQ(Shown(Path(kMenu, "Top Panel/Logo")), c.logo);
        // Title cleared; module 1 keeps the (empty) title shown, the others hide it.
        EXPECT_EQ(TextOf(Path(kMenu, "Top Panel/Title")), "");
        EXPECT_EQ(Shown(Path(kMenu, "Top Panel/Title")), std::string(c.query) == "m=165");
    }
}

// A resource path that does not exist makes the level manager keep a content error, which the
// level page then shows to the player.
TEST_F(StartMenuTest, ContentThatFailsToLoadIsShownInPlaceOfTheLevels) {
    Open(std::nullopt, "content/no-such-modules");
    // Must be an ASSERT, because what() is called on this pointer further down.
    ASSERT_NE(manager->GetContentError(), nullptr);
    Click(Path(kMenu, "Home/Play Button"));
    world.StepFrames(1);

    EXPECT_TRUE(Shown(Path(kLevels, "Content Error")));
    const std::string shown = TextOf(Path(kLevels, "Content Error"));
    EXPECT_NE(shown.find("The levels could not be loaded."), std::string::npos) << shown;
    // The shown text has to contain the manager's own message as well as the general sentence, and
    // the path that was tried, so a player's report names the cause.
    EXPECT_NE(shown.find(manager->GetContentError()->what()), std::string::npos) << shown;
    EXPECT_NE(shown.find("content/no-such-modules"), std::string::npos) << shown;
    EXPECT_TRUE(Get<LevelSelection>(kLevels).levelButtons().empty());
    // Looks in the scene as well as in the list, so a button that was built but not listed would
    // be noticed too.
    EXPECT_EQ(engine::ObjectPath::FindLoaded(Path(kGrid, "Level Button 1")), nullptr);
}

TEST_F(StartMenuTest, TheOptionsPanelSlidesInAndOutAndSwitchesPages) {
    Open();
    const std::string panel = Path(kOptions, "Options Panel");
    auto& background = Get<engine::ui::Image>(Path(kOptions, "Faded Background"));
    auto& panelRect = dynamic_cast<engine::ui::RectTransform&>(*Object(panel).transform());
    auto& gear = Get<engine::ui::Button>(Path(kOptions, "Options Button"));
    EXPECT_FLOAT_EQ(panelRect.anchoredPosition().y, OptionsMenu::kHiddenY);
    // While the panel is away the background must not take clicks, or it could catch those meant
    // for the menu.
    EXPECT_FALSE(background.raycastTarget);
    EXPECT_FALSE(Shown(Path(panel, "Back Button")));

    Click(Path(kOptions, "Options Button"));
    // Blocking the menu and disabling the gear happen in the click's own frame; only the movement
    // and the dimming take time.
    EXPECT_TRUE(background.raycastTarget);
    EXPECT_FALSE(gear.IsInteractable());
    // Longer than the slide, so the position and alpha below are final values. After closing, the
    // same 1.1 s is split into 0.5 and 0.6 to look at the panel on its way out.
    world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(panelRect.anchoredPosition().y, OptionsMenu::kShownY);
    EXPECT_FLOAT_EQ(background.color.a, 0.5f);
    EXPECT_TRUE(Shown(Path(panel, "Main Page")));
    // The main page has no title, so an empty text here and after Back shows that the title
    // follows the page instead of keeping "AUDIO".
    EXPECT_EQ(TextOf(Path(panel, "Title")), "");

    Click(Path(panel, "Main Page/Audio Button"));
    EXPECT_EQ(TextOf(Path(panel, "Title")), "AUDIO");
    EXPECT_TRUE(Shown(Path(panel, "Back Button")));
    EXPECT_TRUE(Shown(Path(panel, "Audio Page")));
    EXPECT_FALSE(Shown(Path(panel, "Main Page")));

    Click(Path(panel, "Back Button"));
    EXPECT_EQ(TextOf(Path(panel, "Title")), "");
    EXPECT_FALSE(Shown(Path(panel, "Back Button")));
    EXPECT_TRUE(Shown(Path(panel, "Main Page")));

    Click(Path(panel, "Close Button"));
    EXPECT_FALSE(background.raycastTarget);
    world.StepSeconds(0.5);
    EXPECT_FALSE(gear.IsInteractable());  // back only once the panel is away
    world.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(panelRect.anchoredPosition().y, OptionsMenu::kHiddenY);
    EXPECT_FLOAT_EQ(background.color.a, 0.0f);
    EXPECT_TRUE(gear.IsInteractable());
}

TEST_F(StartMenuTest, AFlagInTheOptionsSwitchesEveryMenuText) {
    Open();
    Click(Path(kOptions, "Options Button"));
    world.StepSeconds(1.1);
    Click(Path(kOptions, "Options Panel/Main Page/Flags/Danish"));
    EXPECT_EQ(Orv::Localization::language(), Orv::Localization::Language::Danish);
    // This label is behind the open panel and was already built, so it must change in place
    // without the menu being loaded again.
    EXPECT_EQ(TextOf(Path(kMenu, "Home/Play Button/Label")), "Spil");
    EXPECT_EQ(TextOf(Path(kOptions, "Options Panel/Main Page/Heading")), "Indstillinger");

    // The panel is closed and given time to leave first, because Click() goes through the normal
    // input routing and an open panel's background would be in the way of the Play button.
    Click(Path(kOptions, "Options Panel/Close Button"));
    world.StepSeconds(1.1);
    Click(Path(kMenu, "Home/Play Button"));
    world.StepFrames(1);
    EXPECT_EQ(TextOf(Path(kMenu, "Top Panel/Title")), "Vælg en bane");
    EXPECT_EQ(TextOf(Path(kGrid, "Level Button 2/Locked")), "Låst");

    // The built buttons follow a later change too.
    Orv::Localization::language(Orv::Localization::Language::German);
    // No frame is stepped after the change of language, so the texts have to be updated within
    // that call and not in a later update.
    EXPECT_EQ(TextOf(Path(kGrid, "Level Button 3/Locked")), "Gesperrt");
    EXPECT_EQ(TextOf(Path(kMenu, "Top Panel/Title")), "Wähle ein Level");
}

}  // namespace
}  // namespace menus_test
