#pragma once
// Gives the kitchen's sound components their names for layout documents: "AudioManager",
// "Radio", "VolumeFollowRadio" (and the volume sliders of the options panel). Call once at
// start-up (again is harmless).
namespace Game::Scripts::V2 {

class KitchenAudioComponents {
public:
    static void Register();
};

}  // namespace Game::Scripts::V2
