/*
 * Ties the document name "Animator" to the Animator type in the component registry.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void AnimationComponents::Register() {
    ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace engine
