/*
 * Runs a film panel whose state is advanced by Update. Showing the panel rewinds the film, starts
 * it and fades the panel in; while it plays, the film's time and position are copied to the labels
 * and the slider. A slider found away from the last position starts a jump: the film is paused,
 * moved, and played on when a countdown ends. Closing fades out first, then stops the film and
 * hides the panel.
 */
#include "menus/InfoVideoPlayer.h"

#include <cmath>
#include <cstdio>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kitchen/level/LevelManager.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void InfoVideoPlayer::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("videoPlayer", videoPlayer);
    v.Field("playPauseButton", playPauseButton);
    v.Field("stopButton", stopButton);
    v.Field("closeButton", closeButton);
    v.Field("playSprite", playSprite);
    v.Field("pauseSprite", pauseSprite);
    v.Field("currentMinutes", currentMinutes);
    v.Field("currentSeconds", currentSeconds);
    v.Field("timeSlider", timeSlider);
    v.Field("loadingTextObj", loadingTextObj);
    v.Field("videoPlayerCanvasGroup", videoPlayerCanvasGroup);
    v.Field("fractionPlayed", fractionPlayed);
    v.Field("clickedOnTimeLine", clickedOnTimeLine);
    v.Field("onboardingPlaying", onboardingPlaying);
}

void InfoVideoPlayer::Awake() {
    playPause_.Listen(playPauseButton.Get(), [this] { PlayPauseVideo(); });
    stop_.Listen(stopButton.Get(), [this] { ResetVideo(); });
    close_.Listen(closeButton.Get(), [this] { CloseVideoPlayer(); });
    if (videoPlayerCanvasGroup.IsEmpty()) videoPlayerCanvasGroup = GetComponent<engine::ui::CanvasGroup>();
    // Reaching the loop point does the same as the stop button. The handler holds a weak handle
    // because the film player may outlast this panel.
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        engine::Ref<InfoVideoPlayer> self = this;
        loopPointId_ = player->loopPointReached.Add([self] {
            if (InfoVideoPlayer* p = self.Get()) p->ResetVideo();
        });
    }
}

void InfoVideoPlayer::OnDestroy() {
    for (ButtonListener* l : {&playPause_, &stop_, &close_}) l->Remove();
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->loopPointReached.Remove(loopPointId_);
    fade_.Kill();
}

void InfoVideoPlayer::SetVideoURL(const std::string& fileAndFormat) {
    // Relative: the player joins it to the streaming-assets folder (a URL folder in the browser).
    if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetUrl(fileAndFormat);
}

void InfoVideoPlayer::DisplayVideoPlayer() {
    gameObject()->SetActive(true);
    // The reset comes first so that PlayPauseVideo finds a stopped film and takes its play branch;
    // a film still playing would be paused instead.
    ResetVideo();
    PlayPauseVideo();
    Fade(1.0f, engine::Ease::OutCubic, nullptr);
}

void InfoVideoPlayer::OpenCanvasAndPlayVideo() {
    DisplayVideoPlayer();
    Game::Scripts::V2::LevelManager::Instance()->SetOnboardingPlayed(true);
    QEventManager::instance().Raise(OpenOnboarding{});
    onboardingPlaying = true;
}

void InfoVideoPlayer::PlayPauseVideo() {
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    if (player->isPlaying()) {
        player->Pause();
    } else {
        player->Play();
        QEventManager::instance().Raise(VideoPlayerPlay{});
    }
    // During a jump the picture is left alone, so the short pause does not show on the button.
    if (!clickedOnTimeLine) {
        pendingPicture_ = ButtonPicture::FollowFilm;
        ShowButtonPicture();
    }
}

void InfoVideoPlayer::ShowButtonPicture() {
    engine::SceneObject* loading = loadingTextObj.Get();
    engine::ui::Button* button = playPauseButton.Get();
    auto* image = button ? button->GetComponent<engine::ui::Image>() : nullptr;
    engine::VideoPlayer* player = videoPlayer.Get();
    // Only FollowFilm waits. AfterStop goes straight on, hides the loading text and shows the play
    // picture even when the film is not ready.
    if (pendingPicture_ == ButtonPicture::FollowFilm && player && !player->isPrepared()) {
        if (loading) loading->SetActive(true);
        return;  // looked at again next frame
    }
    if (loading) loading->SetActive(false);
    const bool playing = pendingPicture_ == ButtonPicture::FollowFilm && player && player->isPlaying();
    if (image) image->SetSprite(playing ? pauseSprite : playSprite);
    pendingPicture_ = ButtonPicture::None;
}

// Whole seconds, rounded down, with negative times shown as zero: 125.7 gives 125, so "02" and
// "05". Minutes are not folded into hours, so 3725 seconds show as "62" and "05".
void InfoVideoPlayer::ShowTime(double seconds) {
    const long whole = seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    char minutes[24], secs[8];
    std::snprintf(minutes, sizeof minutes, "%02ld", whole / 60);
    std::snprintf(secs, sizeof secs, "%02ld", whole % 60);
    if (engine::ui::Text* t = currentMinutes.Get()) t->SetText(minutes);
    if (engine::ui::Text* t = currentSeconds.Get()) t->SetText(secs);
}

void InfoVideoPlayer::Update() {
    if (pendingPicture_ != ButtonPicture::None) ShowButtonPicture();
    // While a jump counts down, the labels and slider are not refreshed. The flag is cleared
    // before PlayPauseVideo so that the resumed film updates the button picture again.
    if (clickedOnTimeLine) {
        jumpLeft_ -= engine::Time::unscaledDeltaTime();
        if (jumpLeft_ <= 0.0) {
            clickedOnTimeLine = false;
            PlayPauseVideo();
        }
        return;
    }
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player || !player->isPlaying() || !player->isPrepared()) return;
    ShowTime(player->time());
    engine::ui::Slider* slider = timeSlider.Get();
    if (!slider) return;
    // This must come before fractionPlayed is refreshed, while it still holds the position last
    // written to the slider. With 0.20 played, a slider at 0.50 differs by 0.30 and jumps; one at
    // 0.21 is within the threshold and is overwritten below.
    if (std::fabs(slider->value() - fractionPlayed) > kJumpThreshold) {
        StartJump();
        return;
    }
    const std::int64_t frames = player->frameCount();
    fractionPlayed = frames > 0 ? static_cast<float>(player->frame()) / static_cast<float>(frames) : 0.0f;
    slider->SetValueWithoutNotify(fractionPlayed);
}

void InfoVideoPlayer::StartJump() {
    engine::VideoPlayer* player = videoPlayer.Get();
    engine::ui::Slider* slider = timeSlider.Get();
    if (!player || !slider) return;
    // Update calls this only while the film plays, so the toggle below pauses it. The flag must be
    // set first to keep the button picture unchanged.
    clickedOnTimeLine = true;
    PlayPauseVideo();
    // A slider at 0.5 on a film of 3000 frames seeks to frame 1500.
    player->SetFrame(static_cast<std::int64_t>(slider->value() * static_cast<float>(player->frameCount())));
    // Taking over the slider's value keeps the same drag from starting a second jump.
    fractionPlayed = slider->value();
    jumpLeft_ = kJumpSeconds;
}

void InfoVideoPlayer::ResetVideo() {
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player) {
        player->Stop();
        player->ReleaseTexture();
    }
    // A missing player counts as zero frames, so the next line neither divides by zero nor touches
    // a null player.
    const std::int64_t frames = player ? player->frameCount() : 0;
    fractionPlayed = frames > 0 ? static_cast<float>(player->frame()) / static_cast<float>(frames) : 0.0f;
    if (engine::ui::Slider* slider = timeSlider.Get()) slider->SetValueWithoutNotify(fractionPlayed);
    ShowTime(player ? player->time() : 0.0);
    pendingPicture_ = ButtonPicture::AfterStop;
    ShowButtonPicture();
}

void InfoVideoPlayer::CloseVideoPlayer() {
    engine::Ref<InfoVideoPlayer> self = this;
    Fade(0.0f, engine::Ease::InCubic, [self] {
        InfoVideoPlayer* p = self.Get();
        if (!p) return;
        if (engine::VideoPlayer* player = p->videoPlayer.Get()) {
            player->Stop();
            player->ReleaseTexture();
        }
        VideoPlayerClosed closed;
        closed.onboardingPlaying = p->onboardingPlaying;
        QEventManager::instance().Raise(closed);
        p->gameObject()->SetActive(false);
    });
}

void InfoVideoPlayer::Fade(float alpha, engine::Ease ease, std::function<void()> done) {
    // The earlier fade is dropped so that two tweens do not both write the alpha, for instance
    // when the panel is closed during its fade-in.
    fade_.Kill();
    engine::ui::CanvasGroup* group = videoPlayerCanvasGroup.Get();
    // With no canvas group nothing can fade, but done still runs, so closing still stops the film
    // and hides the panel.
    if (!group) {
        if (done) done();
        return;
    }
    fade_ = engine::Tweens::To(
                *group, [](const engine::ui::CanvasGroup& g) { return g.alpha(); },
                [](engine::ui::CanvasGroup& g, float a) { g.SetAlpha(a); }, alpha, kFadeSeconds)
                .SetEase(ease);
    if (done) fade_.OnComplete(std::move(done));
}
