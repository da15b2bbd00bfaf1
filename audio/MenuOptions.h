#pragma once
// The menu options asset: whether the player has played, the sound and music volumes, and the
// language. It keeps them in the stored settings ("HasPlayed", "SoundVolume", "MusicVolume")
// and saves at once on every change. Wake() reads them back (0 when absent) and raises the
// volume events; languages past the first four (Danish, English, Spanish, German) become English.
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Notifier.h"
#include "localization/LocalizationLanguage.h"

class MenuOptions {
public:
    using Language = Orv::LocalizationLanguage;

    bool _hasPlayed = false;
    float _soundVolume = 1.0f;
    float _musicVolume = 1.0f;
    Language _currentLanguage = Language::English;

    engine::Notifier<float> OnSoundVolumeChanged;
    engine::Notifier<float> OnMusicVolumeChanged;
    engine::Notifier<Language> OnLanguageChanged;

    bool HasPlayed() const { return _hasPlayed; }
    void HasPlayed(bool value);
    float SoundVolume() const { return _soundVolume; }
    void SoundVolume(float value);
    float MusicVolume() const { return _musicVolume; }
    void MusicVolume(float value);
    Language CurrentLanguage() const { return _currentLanguage; }
    void CurrentLanguage(Language value);
    // The language the game uses for `language`: itself among the first four, else English.
    static Language GetLanguage(Language language);

    // The asset's own wake-up (MenuOptionsManager runs it after loading the asset).
    void Wake();
    // What a build ships: music 1, sound 1, English, not played.
    void ResetForBuild();

    void Fields(engine::FieldVisitor& visitor);
};
