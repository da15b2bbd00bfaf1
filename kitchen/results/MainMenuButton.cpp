/*
 * Returns to the menu on the button's first click and ignores later ones. Unlike LevelSelectButton
 * it leaves the level manager alone, so the current level stays selected.
 */
#include "kitchen/results/MainMenuButton.h"

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/results/EndSceneNavigation.h"

namespace Game::Scripts::V2 {

void MainMenuButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<MainMenuButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
    }
}

void MainMenuButton::OnClick() {
    if (clicked_) return;
    clicked_ = true;
    EndSceneNavigation::LoadOnly(EndSceneNavigation::kMenuScene);
}

}  // namespace Game::Scripts::V2
