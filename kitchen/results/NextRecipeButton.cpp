/*
 * Moves the level manager on by one recipe and reloads the kitchen, staying in the same level.
 */
#include "kitchen/results/NextRecipeButton.h"

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/results/EndSceneNavigation.h"

namespace Game::Scripts::V2 {

void NextRecipeButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        engine::Ref<NextRecipeButton> self(this);
        button->onClick.AddListener([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
    }
}

void NextRecipeButton::OnClick() {
    if (clicked_) return;
    clicked_ = true;
    // Done before the load is started, so the kitchen does not come up with the recipe just
    // finished.
    LevelManager::Instance()->SetNextRecipe();
    EndSceneNavigation::LoadOnly(EndSceneNavigation::kKitchenScene);
}

}  // namespace Game::Scripts::V2
