/*
 * Awake fills the empty source slots, fetches the clips and subscribes to scene loading. Start
 * then sends the stored slider values through the slider handlers into the mixer, and OnEnable
 * connects the event handlers that do the rest. Code that starts a tween first kills the one held
 * in the same member, so a source or mixer level never has two tweens pulling at it. MusicVolume
 * and SFXVolume hold the latest levels in decibels, which the video handlers rely on to bring the
 * sound back. An instance with isDestroyed set skips its own set-up in Awake, Start and OnEnable.
 */
#include "audio/AudioManagerMenu.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "audio/StartMenuMusicSlider.h"
#include "audio/StartMenuSFXSlider.h"
#include "audio/VolumeModel.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTweens.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldJsonReader.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "telemetry/QEventManager.h"

using engine::AudioClips;
using engine::AudioMixer;
using engine::Ease;
namespace AudioTweens = engine::AudioTweens;

namespace {
constexpr float kMenuMusicVolume = 0.2f;
constexpr float kMumbleVolume = 0.15f;
constexpr float kLevelSeconds = 2.0f;
}  // namespace

void AudioManagerMenu::Fields(engine::FieldVisitor& visitor) {
    GenericSingletonClass::Fields(visitor);
    visitor.Field("MenuMusicPlayer", MenuMusicPlayer);
    visitor.Field("FeedbackMumblePlayer", FeedbackMumblePlayer);
    visitor.Field("DrumRollPlayer", DrumRollPlayer);
    visitor.Field("StarPlayer", StarPlayer);
    visitor.Field("MenuFeedbackSFX", MenuFeedbackSFX);
    visitor.Field("sfxSlider", sfxSlider);
    visitor.Field("musicSlider", musicSlider);
}

// Returns the source already in the slot with its settings untouched; group, loop, volume and clip
// apply only to a source created here. With a null clip the new source stays empty, and the event
// handlers supply the sound when they play it.
engine::AudioSource* AudioManagerMenu::Child(engine::Ref<engine::AudioSource>& slot, const char* name,
                                             engine::AudioGroup group, const char* clip, bool loop,
                                             float volume) {
    if (auto* s = slot.Get()) return s;
    auto* object = engine::SceneObject::Create(name, transform());
    auto* s = object->AddComponent<engine::AudioSource>();
    s->output = group;
    s->loop = loop;
    s->volume = volume;
    if (clip) s->clip = AudioClips::Get(clip);
    slot = s;
    return s;
}

void AudioManagerMenu::Awake() {
    GenericSingletonClass::Awake();
    // Checked right after the base Awake, so an instance marked there makes no child objects and
    // no scene subscription; sceneLoaded_ then stays -1 and OnDestroy has nothing to remove.
    if (isDestroyed) return;
    using engine::AudioGroup;
    // The two looping sources are made with volume 0 because fades raise them later. Start already
    // plays the mumble, but at that volume it is not heard until OnEndGameEvent fades it in.
    Child(MenuMusicPlayer, "MenuMusicPlayer", AudioGroup::MenuMusic, "MenuMusic", true, 0.0f);
    Child(FeedbackMumblePlayer, "FeedbackMumblePlayer", AudioGroup::SFX, "FeedbackMumble", true, 0.0f);
    Child(DrumRollPlayer, "DrumRollPlayer", AudioGroup::SFX, nullptr, false, 1.0f);
    Child(StarPlayer, "StarPlayer", AudioGroup::SFX, nullptr, false, 1.0f);
    Child(MenuFeedbackSFX, "MenuFeedbackSFX", AudioGroup::SFX, nullptr, false, 1.0f);
    DrumRoll = AudioClips::Get("DrumRoll");
    Star1 = AudioClips::Get("Star1");
    Star2 = AudioClips::Get("Star2");
    Star3 = AudioClips::Get("Star3");
    Star4 = AudioClips::Get("Star4");
    StarsAudioClips = {Star1, Star2, Star3, Star4};
    sliderIncreaseAudioClip = AudioClips::Get("sliderIncreaseAudioClip");
    PageTurn = AudioClips::Get("PageTurn");

    // The callback holds a Ref and not a bare this, so a scene that loads after the component is
    // gone finds null and does nothing.
    engine::Ref<AudioManagerMenu> self(this);
    sceneLoaded_ =
        engine::SceneManager::sceneLoaded().Add([self](engine::Scene& scene, engine::LoadSceneMode) {
            auto* me = self.Get();
            if (!me || scene.name() != kStartMenuScene) return;
            if (auto* music = me->MenuMusicPlayer.Get()) {
                // A fade-out begun by OnStartGameEvent may still be running when the start menu
                // returns. Left alive, it would go on lowering the volume and then stop the music
                // started below.
                me->musicFade_.Kill();
                me->musicFade_ = AudioTweens::Fade(*music, kMenuMusicVolume, 10.0f).SetEase(Ease::InOutExpo);
                music->Play();
            }
            AudioMixer::Master().TransitionTo("Menu", 0.3f);
        });
}

void AudioManagerMenu::OnDestroy() {
    if (sceneLoaded_ >= 0) engine::SceneManager::sceneLoaded().Remove(sceneLoaded_);
}

// The false passed to parse turns off its exceptions: malformed text gives a discarded value,
// which is not an object, so the defaults stay. The catch is for errors while the fields are read.
// The record is written only when the key is absent; an existing one is left as it is.
void AudioManagerMenu::LoadAudioSettings() {
    auto& store = engine::KeyValueStore::Default();
    if (store.HasKey(audiokey)) {
        auto doc = nlohmann::ordered_json::parse(store.GetString(audiokey), nullptr, false);
        try {
            if (doc.is_object()) engine::FieldJsonReader::Read(doc, audioSettings, audiokey);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Audio settings unreadable: ") + e.what());
        }
        return;
    }
    audioSettings = AudioSettings{};
    store.SetString(audiokey, engine::FieldJsonWriter::Write(audioSettings).dump());
}

void AudioManagerMenu::Start() {
    if (isDestroyed) return;
    LoadAudioSettings();
    auto& store = engine::KeyValueStore::Default();
    // Writing the defaults and not just reading them lets the sliders' own Start find the keys
    // with HasKey.
    if (!store.HasKey("SFXVolume")) store.SetFloat("SFXVolume", 0.5f);
    if (!store.HasKey("MusicLevel")) store.SetFloat("MusicLevel", 0.5f);
    const float sfx = store.GetFloat("SFXVolume", 0.5f);
    const float music = store.GetFloat("MusicLevel", 0.5f);
    // Both branches end in OnSFXSliderValueChanged: SetInitialValue moves the slider silently and
    // then calls it, and without a slider it is called here. The mixer is therefore set even in a
    // scene that has no sliders. Music below works the same way.
    if (auto* s = sfxSlider.Get())
        s->SetInitialValue(sfx);
    else
        OnSFXSliderValueChanged(sfx);
    if (auto* s = musicSlider.Get())
        s->SetInitialValue(music);
    else
        OnMusicSliderValueChanged(music);
    // Raised after both levels are applied. It carries the slider values from 0 to 1, not
    // decibels.
    SetInitialAudioSettings e;
    e.musicLevel = music;
    e.SFXLevel = sfx;
    QEventManager::instance().Raise(e);
    AudioMixer::Master().TransitionTo("Menu", 0.3f);
    if (auto* mumble = FeedbackMumblePlayer.Get()) mumble->Play();
}

// Keep this list and the one in OnDisable in step: a listener added only here would stay on the
// bus after the manager is disabled.
void AudioManagerMenu::OnEnable() {
    if (isDestroyed) return;
    auto& bus = QEventManager::instance();
    bus.AddListener<EndGameEvent>(this, &AudioManagerMenu::OnEndGameEvent);
    bus.AddListener<StartGameEvent>(this, &AudioManagerMenu::OnStartGameEvent);
    bus.AddListener<EndScreenBackgroundClick>(this, &AudioManagerMenu::OnEndScreenBackgroundClick);
    bus.AddListener<VideoPlayerPlay>(this, &AudioManagerMenu::OnVideoPlayerPlay);
    bus.AddListener<VideoPlayerClosed>(this, &AudioManagerMenu::OnVideoPlayerClosed);
    bus.AddListener<StarAwarded>(this, &AudioManagerMenu::OnStarAwarded);
    bus.AddListener<CompletionBarActivated>(this, &AudioManagerMenu::OnCompletionBarActivated);
}

void AudioManagerMenu::OnDisable() {
    auto& bus = QEventManager::instance();
    bus.RemoveListener<EndGameEvent>(this, &AudioManagerMenu::OnEndGameEvent);
    bus.RemoveListener<StartGameEvent>(this, &AudioManagerMenu::OnStartGameEvent);
    bus.RemoveListener<EndScreenBackgroundClick>(this, &AudioManagerMenu::OnEndScreenBackgroundClick);
    bus.RemoveListener<VideoPlayerPlay>(this, &AudioManagerMenu::OnVideoPlayerPlay);
    bus.RemoveListener<VideoPlayerClosed>(this, &AudioManagerMenu::OnVideoPlayerClosed);
    bus.RemoveListener<StarAwarded>(this, &AudioManagerMenu::OnStarAwarded);
    bus.RemoveListener<CompletionBarActivated>(this, &AudioManagerMenu::OnCompletionBarActivated);
}

// The mixer gets decibels and the store gets the raw slider value, although both use the name
// "MusicLevel"; Start can thus run the stored value through the same conversion again. A slider at
// 0.5 gives 25 * log10(0.5), about -7.5 dB, and 0.1 gives -25 dB.
void AudioManagerMenu::OnMusicSliderValueChanged(float sliderValue) {
    MusicSliderValue = sliderValue;
    MusicVolume = Orv::VolumeModel::Decibels(sliderValue, Orv::VolumeModel::kMenuK);
    AudioMixer::Master().SetFloat("MusicLevel", MusicVolume);
    AudioMixer::Master().SetFloat("MenuMusicLevel", MusicVolume);
    engine::KeyValueStore::Default().SetFloat("MusicLevel", sliderValue);
}

// "UILevel" follows the same slider, but the video handlers fade only "SFXLevel". The member
// SFXVolume holds decibels while the stored "SFXVolume" holds the slider value: at 0.8 the store
// gets 0.8 and the member about -2.4.
void AudioManagerMenu::OnSFXSliderValueChanged(float sliderValue) {
    SFXSliderValue = sliderValue;
    SFXVolume = Orv::VolumeModel::Decibels(sliderValue, Orv::VolumeModel::kMenuK);
    AudioMixer::Master().SetFloat("SFXLevel", SFXVolume);
    AudioMixer::Master().SetFloat("UILevel", SFXVolume);
    engine::KeyValueStore::Default().SetFloat("SFXVolume", sliderValue);
}

// The tween passed in must be the one that drives this source, so that killing it ends a running
// fade-in. The completion callback runs 3 s later, after this call has returned, so it captures
// its own copy of the Ref and checks that the source still exists.
void AudioManagerMenu::FadeOut(engine::Ref<engine::AudioSource>& source, engine::Tween& fade) {
    auto* s = source.Get();
    if (!s) return;
    fade.Kill();
    engine::Ref<engine::AudioSource> ref = source;
    fade = AudioTweens::Fade(*s, 0.0f, 3.0f).SetEase(Ease::InOutExpo).OnComplete([ref] {
        if (auto* done = ref.Get()) done->Stop();
    });
}

void AudioManagerMenu::OnStartGameEvent(const StartGameEvent&) {
    AudioMixer::Master().TransitionTo("Standard", 0.5f);
    FadeOut(FeedbackMumblePlayer, mumbleFade_);
    FadeOut(MenuMusicPlayer, musicFade_);
}

void AudioManagerMenu::OnEndGameEvent(const EndGameEvent&) {
    auto* music = MenuMusicPlayer.Get();
    auto* mumble = FeedbackMumblePlayer.Get();
    if (music) music->Play();
    if (mumble) mumble->Play();
    AudioMixer::Master().TransitionTo("Menu", 0.1f);
    if (auto* drum = DrumRollPlayer.Get()) {
        drum->clip = DrumRoll;
        drum->Play();
    }
    // If the game ended less than 3 s after it started, the fade-outs from OnStartGameEvent are
    // still running; their completion would stop the sources that were just started.
    musicFade_.Kill();
    mumbleFade_.Kill();
    if (music) musicFade_ = AudioTweens::Fade(*music, kMenuMusicVolume, 10.0f);
    if (mumble) mumbleFade_ = AudioTweens::Fade(*mumble, kMumbleVolume, 10.0f);
    // Star1 has its own source, so setting its clip and delay leaves the drum roll on the other
    // source alone.
    if (auto* star = StarPlayer.Get()) {
        star->clip = Star1;
        star->PlayDelayed(3.0f);
    }
}

// Only the mixer's levels are faded; MusicVolume and SFXVolume keep their values, because
// OnVideoPlayerClosed uses them as its targets.
void AudioManagerMenu::OnVideoPlayerPlay(const VideoPlayerPlay&) {
    sfxLevel_.Kill();
    menuMusicLevel_.Kill();
    sfxLevel_ = AudioTweens::SetFloat(AudioMixer::Master(), "SFXLevel", AudioMixer::kSilentDb, kLevelSeconds)
                    .SetEase(Ease::InOutExpo);
    menuMusicLevel_ =
        AudioTweens::SetFloat(AudioMixer::Master(), "MenuMusicLevel", AudioMixer::kSilentDb, kLevelSeconds)
            .SetEase(Ease::InOutExpo);
}

// The targets are the levels of the last slider change, even one made during the video: with the
// slider at 0.5 the level returns to about -7.5 dB. Killing first keeps an unfinished fade to
// silence from working against the return when the video closes within 2 s.
void AudioManagerMenu::OnVideoPlayerClosed(const VideoPlayerClosed&) {
    sfxLevel_.Kill();
    menuMusicLevel_.Kill();
    sfxLevel_ = AudioTweens::SetFloat(AudioMixer::Master(), "SFXLevel", SFXVolume, kLevelSeconds);
    menuMusicLevel_ =
        AudioTweens::SetFloat(AudioMixer::Master(), "MenuMusicLevel", MusicVolume, kLevelSeconds);
}

void AudioManagerMenu::OnEndScreenBackgroundClick(const EndScreenBackgroundClick&) {
    if (auto* s = MenuFeedbackSFX.Get()) s->PlayOneShot(PageTurn);
}

void AudioManagerMenu::OnStarAwarded(const StarAwarded& e) {
    auto* s = MenuFeedbackSFX.Get();
    if (!s) return;
    // newStars is used directly as the index, so 0 plays Star1 and 3 plays Star4. The clamp keeps
    // other values inside the array: 5 becomes 3 and -1 becomes 0.
    const int index = std::clamp(e.newStars, 0, static_cast<int>(StarsAudioClips.size()) - 1);
    s->PlayOneShot(StarsAudioClips[static_cast<std::size_t>(index)]);
}

void AudioManagerMenu::OnCompletionBarActivated(const CompletionBarActivated&) {
    auto* s = MenuFeedbackSFX.Get();
    if (!s) return;
    s->PlayOneShot(sliderIncreaseAudioClip);
    // A second activation during the climb must end the first tween, or its completion would reset
    // the pitch in the middle of the new climb.
    pitch_.Kill();
    engine::Ref<engine::AudioSource> ref(s);
    // The same source also plays the page turn and the star sounds, so the pitch goes back to 1
    // once it has reached 3; otherwise those would play at the raised pitch.
    pitch_ = AudioTweens::Pitch(*s, 3.0f, 2.0f).SetEase(Ease::InCubic).OnComplete([ref] {
        if (auto* done = ref.Get()) done->pitch = 1.0f;
    });
}
