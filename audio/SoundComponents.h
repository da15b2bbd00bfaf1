#pragma once
// Gives the sound-settings components their names for layout documents. Call once at start-up.
class SoundComponents {
public:
    static void Register();
};
