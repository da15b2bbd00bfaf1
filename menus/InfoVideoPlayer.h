#pragma once
// The menu's film panel, shared by the onboarding, information and scores films: a picture, a
// play/pause button (with a loading text while the film opens), a stop button, the time played
// and a timeline the player can drag to jump.
//
// The panel fades in over 0.3 s when shown and out when closed; VideoPlayerPlay is raised whenever
// the film starts playing and VideoPlayerClosed (with onboardingPlaying) when the panel closes,
// so the audio managers fade their music around the film. A film that never gets ready leaves the
// loading text showing; nothing else reacts.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "menus/ButtonListener.h"

class InfoVideoPlayer : public engine::Component {
public:
    // A timeline further than this from the played fraction was moved by the player.
    static constexpr float kJumpThreshold = 0.02f;
    // How long a jump holds the film paused before it plays on.
    static constexpr double kJumpSeconds = 0.3;
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::ui::Button> playPauseButton;
    engine::Ref<engine::ui::Button> stopButton;
    engine::Ref<engine::ui::Button> closeButton;
    // Resource paths of the play button's two pictures.
    std::string playSprite = "art/menu/play";
    std::string pauseSprite = "art/menu/pause";
    engine::Ref<engine::ui::Text> currentMinutes;
    engine::Ref<engine::ui::Text> currentSeconds;
    engine::Ref<engine::ui::Slider> timeSlider;
    engine::Ref<engine::SceneObject> loadingTextObj;
    engine::Ref<engine::ui::CanvasGroup> videoPlayerCanvasGroup;
    float fractionPlayed = 0.0f;
    // A jump is under way.
    bool clickedOnTimeLine = false;
    // Set by the first onboarding or scores film; stays set for the run.
    bool onboardingPlaying = false;

    // The film: `fileAndFormat` inside the streaming-assets folder.
    void SetVideoURL(const std::string& fileAndFormat);
    void DisplayVideoPlayer();
    // The onboarding or scores film: shown as above, and the onboarding counts as seen.
    void OpenCanvasAndPlayVideo();
    void PlayPauseVideo();
    void ResetVideo();
    void CloseVideoPlayer();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class ButtonPicture { None, AfterStop, FollowFilm };

    void ShowButtonPicture();
    void ShowTime(double seconds);
    void StartJump();
    void Fade(float alpha, engine::Ease ease, std::function<void()> done);

    ButtonListener playPause_, stop_, close_;
    int loopPointId_ = 0;
    // The play button's picture waits for the film to be ready (one check a frame).
    ButtonPicture pendingPicture_ = ButtonPicture::None;
    double jumpLeft_ = 0.0;
    engine::Tween fade_;
};
