#pragma once
// The kitchen's sound: it answers the kitchen's game events with clips, plays the music (tracks
// drawn without repetition, each after a 2 s pause), speeds it up and adds a ticking loop in the
// last 30 seconds, rings the bells as the level timer runs down, and plays the cat and the
// spoken mumbles. Its two adjusters turn slider values into levels with k = 20.
//
// Sources the layout leaves unset are made as children; clips and lists come from the clip
// library by the names below. The pitch and volume steps of the final seconds are per frame.
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/MenuEvents.h"

class AudioSlider;

namespace Game::Scripts::V2 {

class GameTimer;

class AudioManager : public engine::Component {
public:
    using Clip = engine::AudioClipPtr;
    using ClipList = std::vector<engine::AudioClipPtr>;
    static constexpr float kFinalSeconds = 30.0f;

    engine::Ref<engine::AudioSource> MusicPlayer, SFXPlayer, SFXPlayer2, KitchenAtmosLoop, FridgeBuzzPlayer,
        FryingLoopPlayer, CatPlayer, MumblePlayer, TickTockLoopPlayer;

    ClipList MusicTracks;
    Clip TimerBell, TimerBellFinalSeconds, EggTimer, CuttingDone;
    ClipList CuttingWoosh, CutChicken, CutBread, CutSalat;
    Clip PickUpChicken, PickUpBread, PickUpSalat, PickUpPan, PickUpKnife, PickUpBoard, PickUpCat,
        PickUpTowelAndSpray, PickUpBrush, PickupPlate;
    Clip PutDownChicken, PutDownBread, PutDownSalat, PutDownPan, PutDownKnife, PutDownBoard,
        PutDownTowelAndSpray, PutDownBrush, PutDownPlate;
    Clip Soap1, Serving, LeavingKitchen, Trash, ThermometerIn, ThermometerOut, FridgeOpen, FridgeClose,
        StoveOnOff, SinkEmptyWater, SinkFillWater, SinkBubbles, PlaceInSink, SinkWaterSplash;
    ClipList WashingClips, WipingClips, CatClips, MumbleHmm, MumbleArgh, MumbleKarate;

    engine::Ref<AudioSlider> musicOptionsSlider;
    engine::Ref<AudioSlider> sfxOptionSlider;
    engine::Ref<GameTimer> Timer;

    float StandardVolume = 1.0f;
    float minPitch = 0.9f, maxPitch = 1.05f;
    float minVolume = 0.6f, maxVolume = 0.8f;
    float minVolumeMumbleHmm = 0.8f, maxVolumeMumbleHmm = 1.0f;
    int minTimeCat = 3, maxTimeCat = 7;

    // MusicSpeed's mapping: pitch = 1 + value mapped from [aLow, aHigh] onto [bLow, bHigh].
    float aLow = 0.0f, aHigh = 120.0f, bLow = 0.0f, bHigh = 1.0f, value = 60.0f;

    float TimeLeft = 0.0f;
    bool TimeRanOut = false, gameEnded = false;
    bool Bell1Played = false, Bell2Played = false, Bell3Played = false, TimerBellFinalSecondsPlayed = false;
    bool CatIsPresent = false;
    engine::Routine cuttingRoutine, cleaningRoutine, washingRoutine, catroutine;
    Clip CbcnMusic, CbcnCuttingWoosh, CbcnCatClip, CbcnMumbleHmm, CbcnMumbleArgh, CbcnMumbleKarate;

    void AdjustSFXVolume(float volume);
    void AdjustMusicVolume(float volume);
    // Draws without repetition: the clip drawn last time (`last`) goes back after the draw.
    Clip PlayRandomClipFromList(ClipList& clips, Clip& last);
    void OnCuttingWoosh();
    void OnMumbleHmm();
    void OnMumbleArgh();
    void OnMumbleKarate();
    void OnCatDisturbance();
    void OnCatDisturbanceDone();
    void MusicSpeed();

    void OnFridgeDoor(const FridgeDoor& e);
    void OnWaterInSink(const WaterInSink& e);
    void OnPutDown(const PutDownObjectFromHand& e);
    void OnPickUp(const PickUpMoveableObject& e);
    void OnDistractionAppear(const DistractionAppear& e);
    void OnDistractionDisappear(const DistractionDisappear& e);
    void OnAddSoapToHand(const AddSoapToHand& e);
    void OnAddDishwashingLiquidToSink(const AddDishwashingLiquidToSink& e);
    void OnBubblesAppear(const BubblesAppear& e);
    void OnWashHands(const WashHands& e);
    void OnStartedWashing(const StartedWashing& e);
    void OnStoppedWashing(const StoppedWashing& e);
    void OnWashItemsInSink(const WashItemsInSink& e);
    void OnStartCleaning(const StartCleaning& e);
    void OnStopCleaning(const StopCleaning& e);
    void OnCompletedCleaning(const CompletedCleaning& e);
    void OnStartCutting(const StartCutting& e);
    void OnEndCutting(const EndCutting& e);
    void OnCompletedCutting(const CompletedCutting& e);
    void OnTurnOnStove(const TurnOnStove& e);
    void OnThermometerEvent(const ThermometerEvent& e);
    void OnObjectThrownOut(const ObjectThrownOut& e);
    void OnObjectInHandFallsToFloor(const ObjectInHandFallsToFloor& e);
    void OnServeMeal(const ServeMeal& e);
    void OnLeaveKitchen(const LeaveKitchen& e);
    void OnVideoPlayerPlay(const VideoPlayerPlay& e);
    void OnVideoPlayerClosed(const VideoPlayerClosed& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::AudioSource* Source(engine::Ref<engine::AudioSource>& slot, const char* name,
                                engine::AudioGroup group, const char* clip, bool loop, float volume);
    void LoadClips();
    void PlayMusic();
    void StartFryingLoop();
    void StopFryingLoop();
    void Effect(const Clip& clip, float scale = 1.0f);
    engine::Routine RandomClipRoutine(const ClipList& clips, int count);
    engine::Task<void> CatLoop();
    void Mumble(ClipList& list, Clip& last, bool onlyIfSilent);
    void Stop(engine::Routine& routine);

    engine::Tween musicFade_;
};

}  // namespace Game::Scripts::V2
