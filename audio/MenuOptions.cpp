/*
 * Each volume setter updates the member, raises the event, then stores and saves, so listeners run
 * before the value is stored. The language takes another way: it goes to Localization, and Wake
 * asks for it there.
 */
#include "audio/MenuOptions.h"

#include "engine/platform/KeyValueStore.h"
#include "localization/Localization.h"

namespace {
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Default();
}
}  // namespace

void MenuOptions::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("_hasPlayed", _hasPlayed);
    visitor.Field("_soundVolume", _soundVolume);
    visitor.Field("_musicVolume", _musicVolume);
    visitor.Field("_currentLanguage", _currentLanguage);
}

MenuOptions::Language MenuOptions::GetLanguage(Language language) {
    // Compares the enum's number: 3 stays, 4 becomes English. Reordering the enum changes which
    // languages pass.
    return static_cast<int>(language) < 4 ? language : Language::English;
}

void MenuOptions::HasPlayed(bool value) {
    _hasPlayed = value;
    Store().SetInt("HasPlayed", value ? 1 : 0);
    Store().Save();
}

void MenuOptions::SoundVolume(float value) {
    _soundVolume = value;
    OnSoundVolumeChanged.Invoke(value);
    Store().SetFloat("SoundVolume", value);
    Store().Save();
}

void MenuOptions::MusicVolume(float value) {
    _musicVolume = value;
    OnMusicVolumeChanged.Invoke(value);
    Store().SetFloat("MusicVolume", value);
    Store().Save();
}

void MenuOptions::CurrentLanguage(Language value) {
    _currentLanguage = value;
    OnLanguageChanged.Invoke(value);
    // The member and the listeners get the value as given; only Localization receives the mapped
    // one.
    Orv::Localization::language(GetLanguage(value));
}

void MenuOptions::Wake() {
    // Stored values replace those the asset was loaded with. A stored number other than 1 counts
    // as not played and is written back as 0.
    _hasPlayed = Store().GetInt("HasPlayed", 0) == 1;
    Store().SetInt("HasPlayed", _hasPlayed ? 1 : 0);
    Store().Save();
    _soundVolume = Store().GetFloat("SoundVolume", 0.0f);
    OnSoundVolumeChanged.Invoke(_soundVolume);
    Store().SetFloat("SoundVolume", _soundVolume);
    _musicVolume = Store().GetFloat("MusicVolume", 0.0f);
    OnMusicVolumeChanged.Invoke(_musicVolume);
    Store().SetFloat("MusicVolume", _musicVolume);
    _currentLanguage = GetLanguage(Orv::Localization::language());
}

// Changes only the members: no event is raised and the stored settings stay as they are.
void MenuOptions::ResetForBuild() {
    _musicVolume = 1.0f;
    _soundVolume = 1.0f;
    _currentLanguage = Language::English;
    _hasPlayed = false;
}
