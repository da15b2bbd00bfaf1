/*
 * Turns game events into the kitchen's sounds. Awake loads the clips, fills the audio source slots
 * and subscribes to the event bus; from then on the handlers answer events, many by sending one
 * clip through Effect to the shared SFXPlayer, while Update drives the music, the ticking and the
 * bells from the time left. Washing, wiping and cutting sounds repeat in routines whose handles
 * are kept, so that the matching stop event can end them. Random clips come from lists that
 * PlayRandomClipFromList changes as it draws, so the order of a list is part of the state.
 */
#include "kitchen/audio/AudioManager.h"

#include <algorithm>
#include <typeinfo>

#include "audio/AudioSlider.h"
#include "audio/VolumeModel.h"
#include "engine/async/Awaitables.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTweens.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "kitchen/cat/MirrelCat.h"
#include "kitchen/food/Bread.h"
#include "kitchen/food/Chicken.h"
#include "kitchen/food/Vegetable.h"
#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/InventoryStrategy.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/level/GameTimer.h"
#include "kitchen/sink/Brush.h"
#include "kitchen/sink/CleaningSpray.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"
#include "kitchen/stations/Stove.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

using engine::AudioClips;
using engine::AudioGroup;

namespace {

// True for T and for types derived from it; false for null, because dynamic_cast passes null
// through.
template <class T>
bool Is(const MoveAbleObject* mo) {
    return dynamic_cast<const T*>(mo) != nullptr;
}

bool PanHoldsChicken(Pan* pan) {
    if (!pan || !pan->Inventory()) return false;
    for (auto* mo : pan->Inventory()->Objects())
        if (Is<Chicken>(mo)) return true;
    return false;
}

// A pan in the stove's inventory wins; fryingPan is the fallback when the inventory is absent or
// holds no pan. The result can be null, which PanHoldsChicken accepts.
Pan* FirstPanOn(Stove* stove) {
    if (!stove) return nullptr;
    if (auto* inventory = stove->Inventory())
        for (auto* mo : inventory->Objects())
            if (auto* pan = dynamic_cast<Pan*>(mo)) return pan;
    return stove->fryingPan.Get();
}

float RandomRange(float lo, float hi) {
    return engine::Random::Global().Range(lo, hi);
}

}  // namespace

// Clips are not among the fields: LoadClips fetches them by name. A player slot bound here is kept
// by Source as it is.
void AudioManager::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("MusicPlayer", MusicPlayer);
    visitor.Field("SFXPlayer", SFXPlayer);
    visitor.Field("SFXPlayer2", SFXPlayer2);
    visitor.Field("KitchenAtmosLoop", KitchenAtmosLoop);
    visitor.Field("FridgeBuzzPlayer", FridgeBuzzPlayer);
    visitor.Field("FryingLoopPlayer", FryingLoopPlayer);
    visitor.Field("CatPlayer", CatPlayer);
    visitor.Field("MumblePlayer", MumblePlayer);
    visitor.Field("TickTockLoopPlayer", TickTockLoopPlayer);
    visitor.Field("musicOptionsSlider", musicOptionsSlider);
    visitor.Field("sfxOptionSlider", sfxOptionSlider);
    visitor.Field("Timer", Timer);
    visitor.Field("StandardVolume", StandardVolume);
    visitor.Field("minPitch", minPitch);
    visitor.Field("maxPitch", maxPitch);
    visitor.Field("minVolume", minVolume);
    visitor.Field("maxVolume", maxVolume);
    visitor.Field("minVolumeMumbleHmm", minVolumeMumbleHmm);
    visitor.Field("maxVolumeMumbleHmm", maxVolumeMumbleHmm);
    visitor.Field("minTimeCat", minTimeCat);
    visitor.Field("maxTimeCat", maxTimeCat);
}

// Fills an empty slot with a new child object carrying an audio source. When the slot is already
// bound, the other arguments are ignored, so a source from the layout keeps its own group, clip,
// loop flag and volume.
engine::AudioSource* AudioManager::Source(engine::Ref<engine::AudioSource>& slot, const char* name,
                                          AudioGroup group, const char* clip, bool loop, float volume) {
    if (auto* s = slot.Get()) return s;
    auto* s = engine::SceneObject::Create(name, transform())->AddComponent<engine::AudioSource>();
    s->output = group;
    s->loop = loop;
    s->volume = volume;
    if (clip) s->clip = AudioClips::Get(clip);
    slot = s;
    return s;
}

// The lists filled here are working pools: drawing from them takes clips out and puts them back at
// the end, so they do not keep the order they were loaded in.
void AudioManager::LoadClips() {
    auto one = [](const char* name) { return AudioClips::Get(name); };
    auto list = [](const char* name) { return AudioClips::List(name); };
    MusicTracks = list("MusicTracks");
    TimerBell = one("TimerBell");
    TimerBellFinalSeconds = one("TimerBellFinalSeconds");
    EggTimer = one("EggTimer");
    CuttingDone = one("CuttingDone");
    CuttingWoosh = list("CuttingWoosh");
    CutChicken = list("CutChicken");
    CutBread = list("CutBread");
    CutSalat = list("CutSalat");
    PickUpChicken = one("PickUpChicken");
    PickUpBread = one("PickUpBread");
    PickUpSalat = one("PickUpSalat");
    PickUpPan = one("PickUpPan");
    PickUpKnife = one("PickUpKnife");
    PickUpBoard = one("PickUpBoard");
    PickUpCat = one("PickUpCat");
    PickUpTowelAndSpray = one("PickUpTowelAndSpray");
    PickUpBrush = one("PickUpBrush");
    PickupPlate = one("PickupPlate");
    PutDownChicken = one("PutDownChicken");
    PutDownBread = one("PutDownBread");
    PutDownSalat = one("PutDownSalat");
    PutDownPan = one("PutDownPan");
    PutDownKnife = one("PutDownKnife");
    PutDownBoard = one("PutDownBoard");
    PutDownTowelAndSpray = one("PutDownTowelAndSpray");
    PutDownBrush = one("PutDownBrush");
    PutDownPlate = one("PutDownPlate");
    Soap1 = one("Soap1");
    Serving = one("Serving");
    LeavingKitchen = one("LeavingKitchen");
    Trash = one("Trash");
    ThermometerIn = one("ThermometerIn");
    ThermometerOut = one("ThermometerOut");
    FridgeOpen = one("FridgeOpen");
    FridgeClose = one("FridgeClose");
    StoveOnOff = one("StoveOnOff");
    SinkEmptyWater = one("SinkEmptyWater");
    SinkFillWater = one("SinkFillWater");
    SinkBubbles = one("SinkBubbles");
    PlaceInSink = one("PlaceInSink");
    SinkWaterSplash = one("SinkWaterSplash");
    WashingClips = list("WashingClips");
    WipingClips = list("WipingClips");
    CatClips = list("CatClips");
    MumbleHmm = list("MumbleHmm");
    MumbleArgh = list("MumbleArgh");
    MumbleKarate = list("MumbleKarate");
}

// Sources are made before the listeners are added, so a handler finds its player in place.
// CatPlayer is the exception: it is filled by the first DistractionAppear, and code using it has
// to cope with null until then.
void AudioManager::Awake() {
    if (!Timer.Get()) Timer = engine::FindFirstObjectByType<GameTimer>();
    LoadClips();
    Source(MusicPlayer, "MusicPlayer", AudioGroup::Music, nullptr, false, 0.2f);
    Source(SFXPlayer, "SFXPlayer", AudioGroup::SFX, nullptr, false, 1.0f);
    Source(SFXPlayer2, "SFXPlayer2", AudioGroup::SFX, nullptr, false, 1.0f);
    Source(KitchenAtmosLoop, "KitchenAtmosLoop", AudioGroup::SFX, "KitchenAtmosLoop", true, 0.3f);
    Source(FridgeBuzzPlayer, "FridgeBuzzPlayer", AudioGroup::SFX, "FridgeBuzzLoop", true, 0.2f);
    Source(FryingLoopPlayer, "FryingLoopPlayer", AudioGroup::SFX, "FryingLoop", true, 0.6f);
    Source(MumblePlayer, "MumblePlayer", AudioGroup::SFX, nullptr, false, 1.0f);
    // Created silent and not started; Update starts it in the final seconds and raises its volume
    // step by step.
    Source(TickTockLoopPlayer, "TickTockLoopPlayer", AudioGroup::SFX, "TickTockLoop", true, 0.0f);
    if (auto* fridge = FridgeBuzzPlayer.Get()) fridge->Play();

    auto& bus = QEventManager::instance();
    bus.AddListener<FridgeDoor>(this, &AudioManager::OnFridgeDoor);
    bus.AddListener<WaterInSink>(this, &AudioManager::OnWaterInSink);
    bus.AddListener<PutDownObjectFromHand>(this, &AudioManager::OnPutDown);
    bus.AddListener<PickUpMoveableObject>(this, &AudioManager::OnPickUp);
    bus.AddListener<DistractionAppear>(this, &AudioManager::OnDistractionAppear);
    bus.AddListener<DistractionDisappear>(this, &AudioManager::OnDistractionDisappear);
    bus.AddListener<AddSoapToHand>(this, &AudioManager::OnAddSoapToHand);
    bus.AddListener<AddDishwashingLiquidToSink>(this, &AudioManager::OnAddDishwashingLiquidToSink);
    bus.AddListener<BubblesAppear>(this, &AudioManager::OnBubblesAppear);
    bus.AddListener<WashHands>(this, &AudioManager::OnWashHands);
    bus.AddListener<StartedWashing>(this, &AudioManager::OnStartedWashing);
    bus.AddListener<StoppedWashing>(this, &AudioManager::OnStoppedWashing);
    bus.AddListener<WashItemsInSink>(this, &AudioManager::OnWashItemsInSink);
    bus.AddListener<StartCleaning>(this, &AudioManager::OnStartCleaning);
    bus.AddListener<StopCleaning>(this, &AudioManager::OnStopCleaning);
    bus.AddListener<CompletedCleaning>(this, &AudioManager::OnCompletedCleaning);
    bus.AddListener<StartCutting>(this, &AudioManager::OnStartCutting);
    bus.AddListener<EndCutting>(this, &AudioManager::OnEndCutting);
    bus.AddListener<CompletedCutting>(this, &AudioManager::OnCompletedCutting);
    bus.AddListener<TurnOnStove>(this, &AudioManager::OnTurnOnStove);
    bus.AddListener<ThermometerEvent>(this, &AudioManager::OnThermometerEvent);
    bus.AddListener<ObjectThrownOut>(this, &AudioManager::OnObjectThrownOut);
    bus.AddListener<ObjectInHandFallsToFloor>(this, &AudioManager::OnObjectInHandFallsToFloor);
    bus.AddListener<ServeMeal>(this, &AudioManager::OnServeMeal);
    bus.AddListener<LeaveKitchen>(this, &AudioManager::OnLeaveKitchen);
    bus.AddListener<VideoPlayerPlay>(this, &AudioManager::OnVideoPlayerPlay);
    bus.AddListener<VideoPlayerClosed>(this, &AudioManager::OnVideoPlayerClosed);
}

void AudioManager::OnDestroy() {
    // The bus drops a destroyed subscriber's handlers by itself.
}

void AudioManager::Start() {
    gameEnded = false;
    TimeRanOut = false;
    if (auto* atmos = KitchenAtmosLoop.Get()) atmos->Play();
    if (auto* music = MusicPlayer.Get()) music->pitch = 1.0f;
    PlayMusic();
    auto& store = engine::KeyValueStore::Default();
    // A missing level is written as 0.5 before the sliders read theirs; a stored one is left
    // alone.
    if (!store.HasKey("SFXVolume")) store.SetFloat("SFXVolume", 0.5f);
    if (!store.HasKey("MusicLevel")) store.SetFloat("MusicLevel", 0.5f);
    if (auto* s = musicOptionsSlider.Get()) s->SetInitialValue(store.GetFloat("MusicLevel", 0.5f));
    if (auto* s = sfxOptionSlider.Get()) s->SetInitialValue(store.GetFloat("SFXVolume", 0.5f));
}

void AudioManager::PlayMusic() {
    auto* music = MusicPlayer.Get();
    // Both have to be checked: with a single track, the list is empty after the first draw and the
    // track sits in CbcnMusic.
    if (!music || (MusicTracks.empty() && !CbcnMusic)) return;
    music->clip = PlayRandomClipFromList(MusicTracks, CbcnMusic);
    music->PlayDelayed(2.0f);
}

// Everything here waits for an active timer, including the start of the next track when one ends.
// The flags make the one-off sounds play once, although their conditions stay true on later
// frames.
void AudioManager::Update() {
    auto* timer = Timer.Get();
    if (!timer || !timer->gameObject()->activeInHierarchy()) return;
    auto* music = MusicPlayer.Get();
    TimeLeft = timer->GetTime();
    if (music && !music->isPlaying() && !TimeRanOut && !gameEnded) PlayMusic();
    if (TimeLeft < kFinalSeconds) {
        // The step is per call: from 1.0 it takes about 1500 calls to reach the limit of 1.3.
        if (music && music->pitch < 1.3f) music->pitch += 0.0002f;
        if (auto* tick = TickTockLoopPlayer.Get()) {
            if (!tick->isPlaying()) {
                // Silence first, then play, so the loop fades in instead of starting at whatever
                // volume it had.
                tick->volume = 0.0f;
                tick->Play();
            }
            if (!TimerBellFinalSecondsPlayed) {
                TimerBellFinalSecondsPlayed = true;
                if (auto* s2 = SFXPlayer2.Get()) s2->PlayOneShot(TimerBellFinalSeconds, 0.1f);
            }
            // Rises by 0.0002 a call, so 600 calls add about 0.12. Once the time has run out the
            // ticking keeps the level it reached.
            if (music && music->volume < 1.0f && !TimeRanOut) tick->volume += 0.0002f;
        }
    }
    // Rings once, on the first frame where the time left is strictly below the given share of
    // overTimeSeconds. With 120 seconds the bells come below 90, 60 and 30. Each has its own flag,
    // so the order of the calls below does not matter.
    auto bell = [&](bool& played, float fraction) {
        if (played || !(TimeLeft < timer->overTimeSeconds * fraction)) return;
        played = true;
        if (auto* s2 = SFXPlayer2.Get()) s2->PlayOneShot(TimerBell, 0.3f);
    };
    bell(Bell1Played, 0.5f);
    bell(Bell2Played, 0.25f);
    bell(Bell3Played, 0.75f);
    if (TimeLeft < 0.0f && !TimeRanOut) {
        // Besides keeping the egg timer to one ring, this flag stops the music check above from
        // starting a new track on the frame after music->Stop().
        TimeRanOut = true;
        Effect(EggTimer, 0.7f);
        if (music) music->Stop();
    }
}

// Draws a clip that differs from the previous one, as long as the pool holds distinct clips. The
// drawn clip leaves the list and waits in `last` until the next draw. From {A, B, C}, index 1
// gives B and leaves {A, C}; the next index is 0 or 1, and B returns at position 2, out of its
// reach. Both arguments are changed, so a list must always be used with the same `last`.
AudioManager::Clip AudioManager::PlayRandomClipFromList(ClipList& clips, Clip& last) {
    // Chosen before `last` is put back, so the range covers only the other clips.
    const int index = engine::Random::Global().Range(0, static_cast<int>(clips.size()));
    if (last) clips.push_back(last);
    if (clips.empty()) return nullptr;
    // With one clip in all, the list was empty when the index was drawn; the clamp then picks the
    // clip just put back, and it repeats. The empty check has to come first, since the upper bound
    // would otherwise be -1.
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(clips.size()) - 1));
    Clip drawn = clips[i];
    clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(i));
    last = drawn;
    return drawn;
}

void AudioManager::Effect(const Clip& clip, float scale) {
    if (auto* s = SFXPlayer.Get()) s->PlayOneShot(clip, scale);
}

// Accepts a handle that was never started or is already stopped, and clears it so that a second
// call does nothing.
void AudioManager::Stop(engine::Routine& routine) {
    if (routine.valid()) StopRoutine(routine);
    routine = engine::Routine{};
}

// Plays random clips one after another through SFXPlayer: `count` of them, or without end when it
// is 0, until the caller stops the returned routine. An empty list gives an empty handle. The
// routine picks from its own copy of the list, so draws made elsewhere meanwhile do not affect it,
// and the same clip may come twice running.
engine::Routine AudioManager::RandomClipRoutine(const ClipList& clips, int count) {
    if (clips.empty()) return {};
    engine::Ref<AudioManager> self(this);
    return StartRoutine([self, clips, count]() -> engine::Task<void> {
        for (int played = 0; count == 0 || played < count; ++played) {
            // Looked up again on each round, because the component may have been destroyed during
            // the delay.
            auto* me = self.Get();
            if (!me) co_return;
            const Clip clip = clips[static_cast<std::size_t>(
                engine::Random::Global().Range(0, static_cast<int>(clips.size())))];
            me->Effect(clip, 0.7f);
            // The next clip waits for this one's length plus a random gap of up to 0.1.
            co_await engine::Delay(clip->length() + RandomRange(0.0f, 0.1f));
        }
    });
}

// Does nothing when the loop already runs, so both the put-down and the stove handler can call it
// without tracking its state.
void AudioManager::StartFryingLoop() {
    if (auto* f = FryingLoopPlayer.Get(); f && !f->isPlaying()) f->Play();
}

void AudioManager::StopFryingLoop() {
    if (auto* f = FryingLoopPlayer.Get(); f && f->isPlaying()) f->Stop();
}

// Opening raises the buzz to 0.4 and closing returns it to 0.2, the level Awake gives a source it
// creates. Opening also triggers a mumble, which follows after Mumble's own delay.
void AudioManager::OnFridgeDoor(const FridgeDoor& e) {
    auto* fridge = FridgeBuzzPlayer.Get();
    if (e.Opened) {
        Effect(FridgeOpen);
        if (fridge) fridge->volume = 0.4f;
        OnMumbleHmm();
        return;
    }
    if (auto* s = SFXPlayer.Get()) {
        // The closing sound is set as the source's clip, not sent through Effect, because it is to
        // start late by PlayDelayed.
        s->clip = FridgeClose;
        s->PlayDelayed(0.2f);
    }
    if (fridge) fridge->volume = 0.2f;
}

void AudioManager::OnWaterInSink(const WaterInSink& e) {
    if (e.WaterAdded)
        Effect(SinkFillWater);
    else
        Effect(SinkEmptyWater, 0.5f);
}

// The checks are separate, not a chain, so an object matching two of them sounds twice.
void AudioManager::OnPickUp(const PickUpMoveableObject& e) {
    auto* mo = e.mo.Get();
    if (!mo) return;
    // An exact type match, unlike Is<> below: an object of a class derived from Chicken gets no
    // sound here and leaves the frying loop running.
    if (typeid(*mo) == typeid(Chicken)) {
        Effect(PickUpChicken);
        StopFryingLoop();
    }
    if (Is<Bread>(mo)) Effect(PickUpBread);
    if (Is<Vegetable>(mo)) Effect(PickUpSalat);
    if (Is<Pan>(mo)) {
        Effect(PickUpPan);
        StopFryingLoop();
    }
    if (Is<Knife>(mo)) Effect(PickUpKnife);
    if (Is<CuttingBoard>(mo)) Effect(PickUpBoard);
    // Silent until a distraction has filled CatPlayer.
    if (Is<MirrelCat>(mo))
        if (auto* cat = CatPlayer.Get()) {
            cat->clip = PickUpCat;
            cat->Play();
        }
    if (Is<CleaningSpray>(mo)) Effect(PickUpTowelAndSpray);
    if (Is<Brush>(mo)) Effect(PickUpBrush);
    if (Is<Plate>(mo)) Effect(PickupPlate);
}

// The place is looked at before the object. A sink has sounds of its own and ends the handler,
// whatever was put in it; for other places the object's type picks the clip.
void AudioManager::OnPutDown(const PutDownObjectFromHand& e) {
    auto* mo = e.putDownObject.Get();
    IHasInventory* place = e.newPosition.Get();
    auto* sfx = SFXPlayer.Get();
    if (auto* sink = dynamic_cast<Sink*>(place)) {
        // OnCuttingWoosh leaves a random volume on this shared source, so it is set back before
        // the sound plays.
        if (sfx) sfx->volume = StandardVolume;
        if (!sink->waterFilled) {
            Effect(PlaceInSink, 0.6f);
        } else {
            Effect(PlaceInSink, 0.2f);
            Effect(SinkWaterSplash, 0.7f);
        }
        return;
    }
    // Anything put into a pan on a lit stove starts the frying loop, not just chicken. This stands
    // before the null check on the object, so it happens even when the object is gone.
    if (auto* pan = dynamic_cast<Pan*>(place)) {
        auto* stove = pan->stove.Get();
        if (pan->PanIsOnStove && stove && stove->turnedOn) StartFryingLoop();
    }
    if (!mo) return;
    // The first matching type wins; an object matching none leaves the clip null and makes no
    // sound.
    Clip clip;
    if (Is<Knife>(mo))
        clip = PutDownKnife;
    else if (Is<CuttingBoard>(mo))
        clip = PutDownBoard;
    else if (Is<Pan>(mo))
        clip = PutDownPan;
    else if (Is<CleaningSpray>(mo))
        clip = PutDownTowelAndSpray;
    else if (Is<Vegetable>(mo))
        clip = PutDownSalat;
    else if (Is<Chicken>(mo))
        clip = PutDownChicken;
    else if (Is<Bread>(mo))
        clip = PutDownBread;
    else if (Is<Brush>(mo))
        clip = PutDownBrush;
    else if (Is<Plate>(mo))
        clip = PutDownPlate;
    if (!clip) return;
    if (sfx) sfx->volume = StandardVolume;
    Effect(clip, 0.7f);
}

// Prefers the audio source on the distraction itself and creates one only if it has none. The slot
// is then kept for later appearances.
void AudioManager::OnDistractionAppear(const DistractionAppear& e) {
    if (!CatPlayer.Get())
        if (auto* cat = e.Distraction.Get()) CatPlayer = cat->GetComponent<engine::AudioSource>();
    if (!CatPlayer.Get()) Source(CatPlayer, "CatPlayer", AudioGroup::SFX, "CatLoop", false, 1.0f);
    OnCatDisturbance();
}

void AudioManager::OnDistractionDisappear(const DistractionDisappear&) {
    OnCatDisturbanceDone();
}

// The flag is set first because CatLoop reads it to decide whether to go on. Stopping the old
// routine keeps a second appearance from running two loops side by side.
void AudioManager::OnCatDisturbance() {
    CatIsPresent = true;
    Stop(catroutine);
    engine::Ref<AudioManager> self(this);
    catroutine = StartRoutine([self] { return self.Get()->CatLoop(); });
}

// One round: wait a random time, play a clip if the cat is silent, then start the next round as a
// new routine stored in catroutine. A sound still playing, such as the pick-up one, is not cut
// off; that round just passes without a clip.
engine::Task<void> AudioManager::CatLoop() {
    engine::Ref<AudioManager> self(this);
    const int wait = engine::Random::Global().Range(minTimeCat, maxTimeCat);
    co_await engine::Delay(wait);
    auto* me = self.Get();
    if (!me) co_return;
    if (auto* cat = me->CatPlayer.Get(); cat && !cat->isPlaying() && !me->CatClips.empty()) {
        cat->clip = me->PlayRandomClipFromList(me->CatClips, me->CbcnCatClip);
        cat->pitch = RandomRange(me->minPitch, me->maxPitch);
        cat->volume = RandomRange(me->minVolume, me->maxVolume);
        cat->Play();
    }
    // OnCatDisturbanceDone clears the flag, which ends the chain here; it also stops the handle,
    // which covers a round still waiting.
    if (me->CatIsPresent) me->catroutine = me->StartRoutine([self] { return self.Get()->CatLoop(); });
}

void AudioManager::OnCatDisturbanceDone() {
    CatIsPresent = false;
    Stop(catroutine);
    // The third clip of the list as it stands now (draws reorder it). The clip drawn last is out
    // of the list until the next draw: with only three clips it counts as the third.
    ClipList all = CatClips;
    if (all.size() < 3 && CbcnCatClip) all.push_back(CbcnCatClip);
    // With fewer than three clips in all, the cat leaves without a sound. The choice is made on a
    // copy and not noted in CbcnCatClip, so it has no effect on later draws.
    if (auto* cat = CatPlayer.Get(); cat && all.size() >= 3) {
        cat->clip = all[2];
        cat->Play();
    }
}

void AudioManager::OnAddSoapToHand(const AddSoapToHand&) {
    if (auto* s = SFXPlayer.Get()) s->volume = StandardVolume;
    Effect(Soap1);
}

void AudioManager::OnAddDishwashingLiquidToSink(const AddDishwashingLiquidToSink&) {
    Effect(Soap1, 0.7f);
}

void AudioManager::OnBubblesAppear(const BubblesAppear&) {
    Effect(SinkBubbles, 0.7f);
}

void AudioManager::OnWashHands(const WashHands&) {
    Effect(SinkFillWater, 0.5f);
}

void AudioManager::OnStartedWashing(const StartedWashing&) {
    // Without this, a repeated start event would overwrite the handle and leave the first routine
    // playing with nothing to stop it. Wiping and cutting do the same.
    Stop(washingRoutine);
    washingRoutine = RandomClipRoutine(WashingClips, 0);
}

void AudioManager::OnStoppedWashing(const StoppedWashing&) {
    Stop(washingRoutine);
}

void AudioManager::OnWashItemsInSink(const WashItemsInSink&) {
    Stop(washingRoutine);
    Effect(CuttingDone, 0.7f);
}

void AudioManager::OnStartCleaning(const StartCleaning&) {
    Stop(cleaningRoutine);
    cleaningRoutine = RandomClipRoutine(WipingClips, 0);
}

void AudioManager::OnStopCleaning(const StopCleaning&) {
    Stop(cleaningRoutine);
}

void AudioManager::OnCompletedCleaning(const CompletedCleaning&) {
    Stop(cleaningRoutine);
    Effect(CuttingDone, 0.7f);
}

// An item of another type returns before the Stop, so a cutting sound already running goes on.
void AudioManager::OnStartCutting(const StartCutting& e) {
    auto* item = e.CutAbleObject.Get();
    const ClipList* clips = nullptr;
    if (Is<Chicken>(item))
        clips = &CutChicken;
    else if (Is<Vegetable>(item))
        clips = &CutSalat;
    else if (Is<Bread>(item))
        clips = &CutBread;
    if (!clips) return;
    Stop(cuttingRoutine);
    cuttingRoutine = RandomClipRoutine(*clips, 0);
}

void AudioManager::OnEndCutting(const EndCutting&) {
    Stop(cuttingRoutine);
}

void AudioManager::OnCompletedCutting(const CompletedCutting&) {
    Effect(CuttingDone, 0.7f);
    Stop(cuttingRoutine);
}

// The switch sounds both ways. Turning off always ends the frying loop; turning on starts it only
// if the first pan on the stove holds chicken.
void AudioManager::OnTurnOnStove(const TurnOnStove& e) {
    Effect(StoveOnOff, 0.4f);
    if (!e.On) {
        StopFryingLoop();
        return;
    }
    if (PanHoldsChicken(FirstPanOn(e.Stove.Get()))) StartFryingLoop();
}

// Both clips sound in either case; on adding, ThermometerOut goes through SFXPlayer2 instead of
// SFXPlayer.
void AudioManager::OnThermometerEvent(const ThermometerEvent& e) {
    if (e.beingAdded) {
        Effect(ThermometerIn, 0.3f);
        if (auto* s2 = SFXPlayer2.Get()) s2->PlayOneShot(ThermometerOut);
    } else {
        Effect(ThermometerOut);
        Effect(ThermometerIn, 0.3f);
    }
}

void AudioManager::OnObjectThrownOut(const ObjectThrownOut&) {
    Effect(Trash, 0.6f);
    OnMumbleArgh();
}

void AudioManager::OnObjectInHandFallsToFloor(const ObjectInHandFallsToFloor&) {
    // Two clips in a row, then the routine finishes, so its handle need not be kept.
    [[maybe_unused]] auto woosh = RandomClipRoutine(CuttingWoosh, 2);  // ends by itself
    if (!MumbleArgh.empty() || CbcnMumbleArgh) {
        // Picks from a copy with the last drawn clip added, so all clips have a chance, the
        // previous one included, and the pool stays as it was. Unlike OnMumbleArgh, this plays at
        // once and through SFXPlayer.
        ClipList all = MumbleArgh;
        if (CbcnMumbleArgh) all.push_back(CbcnMumbleArgh);
        Effect(all[static_cast<std::size_t>(engine::Random::Global().Range(0, static_cast<int>(all.size())))],
               0.7f);
    }
}

void AudioManager::OnServeMeal(const ServeMeal&) {
    Effect(Serving, 0.7f);
}

void AudioManager::OnLeaveKitchen(const LeaveKitchen&) {
    Effect(LeavingKitchen, 0.7f);
}

void AudioManager::OnVideoPlayerPlay(const VideoPlayerPlay&) {
    auto* music = MusicPlayer.Get();
    if (!music) return;
    // A fade still running is ended first; otherwise closing the film early would leave two tweens
    // pulling the music volume in different directions.
    musicFade_.Kill();
    musicFade_ = engine::AudioTweens::Fade(*music, 0.0f, 4.0f).SetEase(engine::Ease::InOutExpo);
}

void AudioManager::OnVideoPlayerClosed(const VideoPlayerClosed&) {
    auto* music = MusicPlayer.Get();
    if (!music) return;
    musicFade_.Kill();
    // 0.2 is the volume Awake gives a music source it creates.
    musicFade_ = engine::AudioTweens::Fade(*music, 0.2f, 3.0f).SetEase(engine::Ease::InOutExpo);
}

// Waits half a second, then plays a random clip from `list` at a random pitch and volume. `list`
// and `last` are held by reference so that the draw updates the pool, which means they must be
// members of this component, not locals of the caller.
void AudioManager::Mumble(ClipList& list, Clip& last, bool onlyIfSilent) {
    engine::Ref<AudioManager> self(this);
    StartRoutine([self, &list, &last, onlyIfSilent]() -> engine::Task<void> {
        co_await engine::Delay(0.5);
        auto* me = self.Get();
        // Has to come before any use of `list` or `last`, as they go away with the component.
        if (!me) co_return;
        auto* source = me->MumblePlayer.Get();
        // Tested after the delay, so what counts is whether a mumble plays at that moment, not
        // when the event came.
        if (!source || (onlyIfSilent && source->isPlaying())) co_return;
        Clip clip = me->PlayRandomClipFromList(list, last);
        if (!clip) co_return;
        source->pitch = RandomRange(me->minPitch, me->maxPitch);
        source->volume = RandomRange(me->minVolumeMumbleHmm, me->maxVolumeMumbleHmm);
        source->PlayOneShot(clip);
    });
}

void AudioManager::OnMumbleHmm() {
    Mumble(MumbleHmm, CbcnMumbleHmm, false);
}

void AudioManager::OnMumbleArgh() {
    Mumble(MumbleArgh, CbcnMumbleArgh, false);
}

void AudioManager::OnMumbleKarate() {
    Mumble(MumbleKarate, CbcnMumbleKarate, true);
}

// Sets a random pitch and volume on the SFXPlayer itself, which the other effects share; OnPutDown
// and OnAddSoapToHand put the volume back to StandardVolume.
void AudioManager::OnCuttingWoosh() {
    auto* sfx = SFXPlayer.Get();
    if (!sfx) return;
    Clip clip = PlayRandomClipFromList(CuttingWoosh, CbcnCuttingWoosh);
    if (!clip) return;
    sfx->pitch = RandomRange(minPitch, maxPitch);
    sfx->volume = RandomRange(minVolume, maxVolume);
    sfx->PlayOneShot(clip);
}

// Maps `value` from the range aLow to aHigh onto a pitch from 1 + bLow to 1 + bHigh, holding at
// the ends. With ranges 0 to 10 and 0 to 0.3, a value of 5 gives t = 0.5 and pitch 1.15. Equal
// bounds would divide by zero, so t is 0 then.
void AudioManager::MusicSpeed() {
    auto* music = MusicPlayer.Get();
    if (!music) return;
    const float t = aHigh == aLow ? 0.0f : std::clamp((value - aLow) / (aHigh - aLow), 0.0f, 1.0f);
    music->pitch = 1.0f + bLow + (bHigh - bLow) * t;
}

// The mixer gets decibels, while the store keeps the plain slider value, which Start hands back to
// the slider.
void AudioManager::AdjustSFXVolume(float volume) {
    engine::AudioMixer::Master().SetFloat("SFXLevel",
                                          Orv::VolumeModel::Decibels(volume, Orv::VolumeModel::kKitchenK));
    engine::KeyValueStore::Default().SetFloat("SFXVolume", volume);
}

void AudioManager::AdjustMusicVolume(float volume) {
    engine::AudioMixer::Master().SetFloat("MusicLevel",
                                          Orv::VolumeModel::Decibels(volume, Orv::VolumeModel::kKitchenK));
    engine::KeyValueStore::Default().SetFloat("MusicVolume", volume);
}

}  // namespace Game::Scripts::V2
