/*
 * Registers the engine's audio components first and then those of the sound settings, each under
 * its class name.
 */
#include "audio/SoundComponents.h"

#include "audio/AudioManagerMenu.h"
#include "audio/AudioOneShotPlayer.h"
#include "audio/AudioSlider.h"
#include "audio/MenuOptionsManager.h"
#include "audio/PlayOneShotButton.h"
#include "audio/StartMenuMusicSlider.h"
#include "audio/StartMenuSFXSlider.h"
#include "engine/audio/AudioComponents.h"
#include "engine/scene/ComponentRegistry.h"

void SoundComponents::Register() {
    using engine::ComponentRegistry;
    engine::AudioComponents::Register();
    // Layout documents refer to components by these strings, so a class renamed in code must keep
    // its string here, or the layouts that use it must change too.
    ComponentRegistry::Register<AudioManagerMenu>("AudioManagerMenu");
    ComponentRegistry::Register<AudioSlider>("AudioSlider");
    ComponentRegistry::Register<StartMenuMusicSlider>("StartMenuMusicSlider");
    ComponentRegistry::Register<StartMenuSFXSlider>("StartMenuSFXSlider");
    ComponentRegistry::Register<AudioOneShotPlayer>("AudioOneShotPlayer");
    ComponentRegistry::Register<PlayOneShotButton>("PlayOneShotButton");
    ComponentRegistry::Register<MenuOptionsManager>("MenuOptionsManager");
}
