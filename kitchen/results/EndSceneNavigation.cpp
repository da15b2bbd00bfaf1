/*
 * Leaves the results scene by starting an unload and a load; both are asynchronous, so LoadOnly
 * returns before either finishes.
 */
#include "kitchen/results/EndSceneNavigation.h"

#include "engine/scene/SceneManager.h"

namespace Game::Scripts::V2 {

void EndSceneNavigation::LoadOnly(const char* scene) {
    if (auto* end = engine::SceneManager::GetSceneByName(kEndScene))
        (void)engine::SceneManager::UnloadSceneAsync(*end);
    (void)engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
}

}  // namespace Game::Scripts::V2
