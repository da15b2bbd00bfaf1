/*
 * Takes the player from the results to the menu, once per button instance: clicked_ is set on the
 * first click and not reset.
 */
#include "kitchen/results/LevelSelectButton.h"

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/results/EndSceneNavigation.h"

namespace Game::Scripts::V2 {

void LevelSelectButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<LevelSelectButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
    }
}

void LevelSelectButton::OnClick() {
    if (clicked_) return;
    clicked_ = true;
    // Cleared before the load starts, so the menu does not open with the finished level still
    // selected.
    LevelManager::Instance()->SetCurrentLevel(nullptr);
    EndSceneNavigation::LoadOnly(EndSceneNavigation::kMenuScene);
}

}  // namespace Game::Scripts::V2
