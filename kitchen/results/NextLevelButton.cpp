/*
 * Moves the level manager to the next level, then reloads the kitchen.
 */
#include "kitchen/results/NextLevelButton.h"

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/results/EndSceneNavigation.h"

namespace Game::Scripts::V2 {

void NextLevelButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<NextLevelButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
    }
}

void NextLevelButton::OnClick() {
    if (clicked_) return;
    clicked_ = true;
    // Must come before the load, so that the new kitchen finds the next level selected; clicked_
    // keeps a second tap from skipping one.
    LevelManager::Instance()->SetNextLevel();
    EndSceneNavigation::LoadOnly(EndSceneNavigation::kKitchenScene);
}

}  // namespace Game::Scripts::V2
