#pragma once
// The kitchen clock: the recipe's countdown, drawn as a radial image that fills as the time runs
// out and, on a tap, as digits that slide out for a few seconds. At zero the background turns red
// and TimeIsOut is raised once; the game goes on (the tracker reads ParTimeDone). A recipe without
// a countdown hides the clock for the whole game.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

struct RecipeSet;
struct StartGameEvent;

namespace Game::Scripts::V2 {

class GameTimer : public engine::Component {
public:
    static constexpr float kDigitsSlideX = 170.0f;
    static inline const engine::Color kBackgroundColor = engine::Color::FromBytes(0xFF, 0xFF, 0xFF);
    static inline const engine::Color kTimeIsOutColor = engine::Color::FromBytes(0xDE, 0x49, 0x5A);

    // Length of the countdown.
    float gameTimeSeconds = 0.0f;
    // Shown as the time left once the countdown has run out.
    float overTimeSeconds = 0.0f;
    // The radial image that fills up as the time runs out, and the clock's background.
    engine::Ref<engine::ui::Image> TimerImage;
    engine::Ref<engine::ui::Image> BackGroundImage;
    // The panel that shows the time as digits (slides out on a tap), and its text.
    engine::Ref<engine::ui::RectTransform> numberTimerRect;
    engine::Ref<engine::ui::Text> numberTimeText;
    // The clock's button (the one on this object when not set).
    engine::Ref<engine::ui::Button> timerButton;
    bool numbersDisplayed = false;
    // Fraction of the countdown still left: 1 at the start, 0 at the end.
    float timeSpend = 1.0f;
    // The countdown is running.
    bool startTime = false;

    bool ParTimeDone() const { return parTimeDone_; }
    // Seconds left.
    float GetTime() const { return time_; }
    float GetDisplayNumberDuration() const { return 3.0f; }

    // Whole seconds (truncated toward zero) as minutes and seconds of at least two digits: 95.7 → "01:35".
    static std::string FormatTime(float seconds);

    // A tap on the clock's button: slides the digits out for GetDisplayNumberDuration seconds
    // (ignored while they show, and when the recipe has no countdown).
    void OnTimerClicked();

    void OnRecipeSet(const RecipeSet& e);
    void OnStartGameEvent(const StartGameEvent& e);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetBackground(const engine::Color& color);
    void SetDigits(const std::string& text);
    void SetFill(float amount);

    bool parTimeDone_ = false;
    float time_ = 0.0f;
    bool clickable_ = false;
    int clickListener_ = 0;
};

}  // namespace Game::Scripts::V2
