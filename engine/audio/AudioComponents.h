#pragma once
// Gives the audio components their names for layout documents: "AudioSource". Call once at
// start-up (again is harmless).
namespace engine {

class AudioComponents {
public:
    static void Register();
};

}  // namespace engine
