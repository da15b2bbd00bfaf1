#pragma once
// One level on the level selection page. A locked level shows its locked text, draws its number
// at alpha 0.3 and cannot be clicked. A click raises StartGameEvent, starts loading the kitchen
// ("MainScene 1") in place of the menu and makes the level the current one, at its first recipe.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/ButtonListener.h"

namespace Game::Scripts::V2 {
class LevelDefinition;
}

class LevelButton : public engine::Component {
public:
    static constexpr std::string_view kKitchenScene = "MainScene 1";
    static constexpr float kLockedAlpha = 0.3f;

    engine::Ref<engine::ui::Button> thisButton;
    engine::Ref<engine::ui::Text> levelNumberText;
    engine::Ref<engine::SceneObject> lockedText;
    // The card's dish: the level's vegetable and its bread, laid on the plate by InitiateLevel.
    engine::Ref<engine::ui::Image> dishSide;
    engine::Ref<engine::ui::Image> dishBread;
    // A level of the level manager's AllLevels (which outlives the menu); set by InitiateLevel.
    Game::Scripts::V2::LevelDefinition* levelToLoad = nullptr;

    // Shows the level's name and dish and applies its lock.
    void InitiateLevel(Game::Scripts::V2::LevelDefinition* level);
    void SetLockStatus(bool locked);
    void OnClick();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowDish(const Game::Scripts::V2::LevelDefinition& level);

    ButtonListener click_;
};
