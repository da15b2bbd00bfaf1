/*
 * Runs the SoundComponents registration, then enters AudioManager, Radio and VolumeFollowRadio in
 * the component registry under fixed strings, which have to match the names used in layout
 * documents.
 */
#include "kitchen/audio/KitchenAudioComponents.h"

#include "audio/SoundComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "kitchen/audio/AudioManager.h"
#include "kitchen/audio/Radio.h"
#include "kitchen/audio/VolumeFollowRadio.h"

namespace Game::Scripts::V2 {

void KitchenAudioComponents::Register() {
    SoundComponents::Register();
    engine::ComponentRegistry::Register<AudioManager>("AudioManager");
    engine::ComponentRegistry::Register<Radio>("Radio");
    engine::ComponentRegistry::Register<VolumeFollowRadio>("VolumeFollowRadio");
}

}  // namespace Game::Scripts::V2
