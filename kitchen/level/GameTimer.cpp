/*
 * Runs a countdown and draws it both as a fill amount and as digits. RecipeSet loads the length
 * and starts it, StartGameEvent restarts it from the full length, and Update drains time_ until it
 * reaches zero. A tap only plays the animation that reveals the digits; their text is refreshed by
 * Update whether or not they are showing. startTime gates the countdown, numbersDisplayed the
 * animation.
 */
#include "kitchen/level/GameTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "kitchen/level/Recipe.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {
namespace {

// The digits' opacity, tied to the text.
engine::Tween FadeDigits(engine::ui::Text& text, float alpha, float duration) {
    // The tween outlives this call, so both lambdas hold a Ref and look the text up at each step;
    // once it is gone, the getter reports 0 and the setter does nothing.
    engine::Ref<engine::ui::Text> ref(&text);
    return engine::Tweens::To<float>(
               [ref] {
                   auto* t = ref.Get();
                   return t ? t->color.a : 0.0f;
               },
               [ref](const float& a) {
                   if (auto* t = ref.Get()) t->color.a = a;
               },
               alpha, duration)
        .SetLink(engine::Tweens::Link(ref))
        .SetMotion();
}

}  // namespace

std::string GameTimer::FormatTime(float seconds) {
    const long whole = static_cast<long>(seconds);  // truncates toward zero
    // The sign is split off so that minutes and seconds come from a positive number: -75.2 becomes
    // -75, then 75, and prints "-01:15", while -0.5 truncates to 0 and prints "00:00".
    const long magnitude = std::labs(whole);
    char text[32];
    std::snprintf(text, sizeof text, "%s%02ld:%02ld", whole < 0 ? "-" : "", magnitude / 60, magnitude % 60);
    return text;
}

void GameTimer::Fields(engine::FieldVisitor& v) {
    v.Field("gameTimeSeconds", gameTimeSeconds);
    v.Field("overTimeSeconds", overTimeSeconds);
    v.Field("TimerImage", TimerImage);
    v.Field("BackGroundImage", BackGroundImage);
    v.Field("numberTimerRect", numberTimerRect);
    v.Field("numberTimeText", numberTimeText);
    v.Field("timerButton", timerButton);
}

void GameTimer::Awake() {
    parTimeDone_ = false;
    time_ = gameTimeSeconds;
    SetBackground(kBackgroundColor);
    auto& bus = QEventManager::instance();
    bus.AddListener<RecipeSet>(this, &GameTimer::OnRecipeSet);
    bus.AddListener<StartGameEvent>(this, &GameTimer::OnStartGameEvent);
}

void GameTimer::OnRecipeSet(const RecipeSet& e) {
    if (!e.Recipe) return;
    if (e.Recipe->timerTime != 0) {
        gameTimeSeconds = static_cast<float>(e.Recipe->timerTime);
        time_ = gameTimeSeconds;
        timeSpend = 1.0f;
        startTime = true;
        clickable_ = true;
        if (!timerButton) timerButton = GetComponent<engine::ui::Button>();
        // An id of 0 means no listener was added yet; the check keeps a later RecipeSet from
        // registering a second one, which would handle each tap twice.
        if (auto* button = timerButton.Get(); button && clickListener_ == 0) {
            engine::Ref<GameTimer> self(this);
            clickListener_ = button->onClick.AddListener([self] {
                if (auto* t = self.Get()) t->OnTimerClicked();
            });
        }
        SetFill(0.0f);
        SetDigits(FormatTime(time_));
    } else {
        startTime = false;
        parTimeDone_ = false;
        clickable_ = false;
        gameObject()->SetActive(false);
    }
}

void GameTimer::OnStartGameEvent(const StartGameEvent&) {
    // The done flag and the background are reset here, not when a recipe with a countdown arrives.
    parTimeDone_ = false;
    startTime = true;
    time_ = gameTimeSeconds;
    SetBackground(kBackgroundColor);
}

void GameTimer::Update() {
    if (!startTime) return;
    time_ -= engine::Time::deltaTime();
    // A countdown of length 0 is already over: nothing is left of it.
    timeSpend = gameTimeSeconds > 0.0f ? time_ / gameTimeSeconds : 0.0f;
    // With 15 of 60 seconds left, timeSpend is 0.25 and the image is filled to 0.75. The clamp
    // matters on the last frame, when time_ can already be below zero.
    SetFill(1.0f - std::clamp(timeSpend, 0.0f, 1.0f));
    SetDigits(FormatTime(time_));
    if (time_ <= 0.0f) {
        parTimeDone_ = true;
        // The digits were set above, so they keep the last countdown value while GetTime now
        // returns overTimeSeconds. Clearing startTime below keeps this block from running again on
        // the next frame.
        time_ = overTimeSeconds;
        SetBackground(kTimeIsOutColor);
        startTime = false;
        gameTimeSeconds = 0.0f;
        QEventManager::instance().Raise(TimeIsOut{});
    }
}

void GameTimer::OnTimerClicked() {
    if (!clickable_ || numbersDisplayed) return;
    numbersDisplayed = true;
    QEventManager::instance().Raise(DisplayGlobalTimerNumbers{});

    engine::Ref<GameTimer> self(this);
    auto done = [self] {
        if (auto* t = self.Get()) t->numbersDisplayed = false;
    };
    // Slide out, stay, slide back; the text fades in with the slide out and out with the slide back.
    constexpr float kSlide = 0.5f;
    // The slide back starts at 0.5 + 3.0 = 3.5 seconds, so the whole sequence lasts 4.0.
    const float back = kSlide + GetDisplayNumberDuration();
    auto s = engine::Tweens::NewSequence();
    s.SetLink(engine::Tweens::Link(self));
    if (engine::ui::RectTransform* panel = numberTimerRect.Get()) {
        s.Append(engine::Tweens::MoveLocalX(*panel, kDigitsSlideX, kSlide).SetEase(engine::Ease::OutBack));
        s.AppendInterval(GetDisplayNumberDuration());
        s.Append(engine::Tweens::MoveLocalX(*panel, 0.0f, kSlide).SetEase(engine::Ease::OutCubic));
    } else {
        // Without a panel the sequence still waits the full 4.0 seconds, so numbersDisplayed
        // blocks new taps just as long.
        s.AppendInterval(back + kSlide);
    }
    if (engine::ui::Text* text = numberTimeText.Get()) {
        s.Insert(0.0f, FadeDigits(*text, 1.0f, kSlide).SetEase(engine::Ease::OutBack));
        s.Insert(back, FadeDigits(*text, 0.0f, 0.3f).SetEase(engine::Ease::OutBack));
    }
    // The panel is back once its slide has finished; the text's shorter fade is over by then.
    s.OnComplete(done);
}

void GameTimer::SetBackground(const engine::Color& color) {
    if (auto* image = BackGroundImage.Get()) image->color = color;
}

void GameTimer::SetDigits(const std::string& text) {
    if (auto* t = numberTimeText.Get()) t->SetText(text);
}

void GameTimer::SetFill(float amount) {
    if (auto* image = TimerImage.Get()) image->SetFillAmount(amount);
}

}  // namespace Game::Scripts::V2
