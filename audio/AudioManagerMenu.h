#pragma once
// The menu audio manager: persistent from the start menu on. It plays the menu music and the
// results screen's sounds, turns the two sliders' values into mixer levels (25 * log10 v) and
// stores them ("MusicLevel", "SFXVolume", 0.5 when absent), and tells the research data the
// levels it started with (SetInitialAudioSettings).
//
//   StartMenuScene loaded   menu music fades to 0.2 over 10 s and plays; snapshot Menu (0.3 s)
//   StartGameEvent          snapshot Standard (0.5 s); music and mumble fade out (3 s), then stop
//   EndGameEvent            music, mumble and drum roll play; snapshot Menu (0.1 s); music to 0.2
//                           and mumble to 0.15 (10 s); Star1 after 3 s
//   VideoPlayerPlay/Closed  "SFXLevel" and "MenuMusicLevel" to -80 dB and back (2 s)
//   EndScreenBackgroundClick, StarAwarded, CompletionBarActivated   the results' effects
//
// Sources the layout leaves unset are made as children, so an instance made on demand plays too.
#include <array>
#include <string>

#include "audio/AudioSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GenericSingletonClass.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "telemetry/MenuEvents.h"

class StartMenuMusicSlider;
class StartMenuSFXSlider;

class AudioManagerMenu : public GenericSingletonClass<AudioManagerMenu> {
public:
    static constexpr const char* kStartMenuScene = "StartMenuScene";

    engine::Ref<engine::AudioSource> MenuMusicPlayer;
    engine::Ref<engine::AudioSource> FeedbackMumblePlayer;
    engine::Ref<engine::AudioSource> DrumRollPlayer;
    engine::Ref<engine::AudioSource> StarPlayer;
    engine::Ref<engine::AudioSource> MenuFeedbackSFX;

    engine::AudioClipPtr DrumRoll, Star1, Star2, Star3, Star4;
    std::array<engine::AudioClipPtr, 4> StarsAudioClips;
    engine::AudioClipPtr sliderIncreaseAudioClip;
    engine::AudioClipPtr PageTurn;

    engine::Ref<StartMenuSFXSlider> sfxSlider;
    engine::Ref<StartMenuMusicSlider> musicSlider;

    float MusicVolume = 0.0f;
    float MusicSliderValue = 0.0f;
    float SFXVolume = 0.0f;
    float SFXSliderValue = 0.0f;
    AudioSettings audioSettings;
    std::string audiokey = "audiosettingsMusic";

    void OnMusicSliderValueChanged(float sliderValue);
    void OnSFXSliderValueChanged(float sliderValue);

    void OnEndGameEvent(const EndGameEvent& e);
    void OnStartGameEvent(const StartGameEvent& e);
    void OnEndScreenBackgroundClick(const EndScreenBackgroundClick& e);
    void OnVideoPlayerPlay(const VideoPlayerPlay& e);
    void OnVideoPlayerClosed(const VideoPlayerClosed& e);
    void OnStarAwarded(const StarAwarded& e);
    void OnCompletionBarActivated(const CompletionBarActivated& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::AudioSource* Child(engine::Ref<engine::AudioSource>& slot, const char* name,
                               engine::AudioGroup group, const char* clip, bool loop, float volume);
    void LoadAudioSettings();
    void FadeOut(engine::Ref<engine::AudioSource>& source, engine::Tween& fade);

    int sceneLoaded_ = -1;
    engine::Tween musicFade_, mumbleFade_, sfxLevel_, menuMusicLevel_, pitch_;
};
