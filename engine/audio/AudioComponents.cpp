/*
 * Enters AudioSource in the component registry under the name layouts use.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void AudioComponents::Register() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
