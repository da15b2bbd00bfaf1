/*
 * Looks the loaded scene up by handle, so one unloaded since then gives nullptr, not a stale
 * pointer.
 */
#include "engine/scene/SceneLoadOperation.h"

#include "engine/scene/SceneManager.h"

namespace engine {

Scene* SceneLoadOperation::scene() const {
    if (!state_ || !state_->done || state_->kind != Kind::Load || state_->sceneHandle == 0) return nullptr;
    return SceneManager::GetSceneByHandle(state_->sceneHandle);
}

}  // namespace engine
