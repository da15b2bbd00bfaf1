#pragma once
// Game events of the end scene, the menus and the media. Volumes run from 0 to 1.
#include "telemetry/GameEvent.h"

struct StarAwarded : GameEvent {
    int newStars = 0;  // stars counted so far
};

struct CompletionBarActivated : GameEvent {};

struct EndScreenBackgroundClick : GameEvent {};

struct FeedBackStart : GameEvent {};

// First feedback page.
struct ShowFeedbackHandlingFood : GameEvent {
    int washHandsWithSoapBeforeStartingCompleted = 0;
    int washHandsWithSoapBeforeStartingTotal = 0;
    int doNotRinseMeatCompleted = 0;
    int doNotRinseMeatTotal = 0;
    int RinseVegetableCompleted = 0;
    int RinseVegetableTotal = 0;
};

// Second feedback page.
struct ShowFeedbackAfterHandlingFood : GameEvent {
    int WashHandsWithSoapCompleted = 0;
    int washHandsWithSoapTotal = 0;
    int cleanToolsWithDetergantCompleted = 0;
    int cleanToolsWithDetergantTotal = 0;
    int cleanWorktopCompleted = 0;
    int cleanWorktopTotal = 0;
};

// Third feedback page.
struct ShowFeedbackOther : GameEvent {
    int CheckMeatTempCompleted = 0;
    int CheckMeatTempTotal = 0;
    int ThrowOutDroppedFoodCompleted = 0;
    int ThrowOutDroppedFoodTotal = 0;
    int finishWithinTimeLimitCompleted = 0;
    int finishWithinTimeLimitTotal = 0;
    bool DroppedItems = false;  // a recipe of the level drops bread
    bool TimerIsOn = false;     // a recipe of the level has a countdown
};

struct EndScreenContinueScreen : GameEvent {};

// A level was chosen; raised before the kitchen scene loads.
struct StartGameEvent : GameEvent {};

struct ClickLevelsButton : GameEvent {};

struct OpenHelp : GameEvent {};

struct CloseHelp : GameEvent {};

struct OpenOnboarding : GameEvent {};

struct ClickFoodInformationVideo : GameEvent {};

// A paused or stopped video starts playing (not raised on pause).
struct VideoPlayerPlay : GameEvent {};

struct VideoPlayerClosed : GameEvent {
    bool onboardingPlaying = false;  // the video closed was the onboarding video
};

struct ClickVelmoraButtonLink : GameEvent {};

struct RadioClickedEvent : GameEvent {};

struct SetInitialAudioSettings : GameEvent {
    float musicLevel = 0.0f;
    float SFXLevel = 0.0f;
};

struct ChangeMusicLevel : GameEvent {
    float MusicLevel = 0.0f;
};

struct ChangeSfXLevel : GameEvent {
    float sfxLevel = 0.0f;
};

// Declared, but nothing publishes them.
struct EndGameEvent : GameEvent {};

struct EndScreenShownEvent : GameEvent {};

struct EndScreenTransition : GameEvent {};

struct FullPlateEvent : GameEvent {};

struct ClickVelmoraLink : GameEvent {};
