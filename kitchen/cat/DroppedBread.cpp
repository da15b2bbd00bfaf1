/*
 * Replays the animation of a falling slice from its first frame, showing the object first.
 */
#include "kitchen/cat/DroppedBread.h"

#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace Game::Scripts::V2 {

void DroppedBread::Fields(engine::FieldVisitor& v) {
    v.Field("breadPath", breadPath);
}

void DroppedBread::Awake() {
    if (breadPath.IsEmpty()) breadPath = GetComponent<engine::Animator>();
}

void DroppedBread::DropBread() {
    gameObject()->SetActive(true);
    engine::Animator* path = breadPath.Get();
    if (!path) return;
    path->SetEnabled(true);
    // Restarting the animator's current state at time 0 avoids fixing a state name here; with an
    // empty name nothing is restarted.
    const std::string state = path->GetCurrentStateName();
    if (!state.empty()) path->Play(state, 0.0f);
}

}  // namespace Game::Scripts::V2
