/*
 * Reloads the kitchen on the button's first click. The level manager is not touched, so the level
 * and recipe it holds stay as they are for the new attempt.
 */
#include "kitchen/results/RestartButton.h"

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/results/EndSceneNavigation.h"

namespace Game::Scripts::V2 {

void RestartButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<RestartButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
    }
}

void RestartButton::OnClick() {
    if (clicked_) return;
    clicked_ = true;
    EndSceneNavigation::LoadOnly(EndSceneNavigation::kKitchenScene);
}

}  // namespace Game::Scripts::V2
