#pragma once
// The overall completion bar of the results screen: after a short wait it fills from its value to
// the share of the level's checks done right, with the percentage beside it and a particle effect
// that stops when the bar is full.
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::V2 {

class CompletionSlider : public engine::Component {
public:
    static constexpr float kDelaySeconds = 1.0f;
    static constexpr float kFillSeconds = 2.0f;

    // Found among its children when created.
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ParticleEffect> particleSystem;
    engine::Ref<engine::ui::Text> percentageValue;
    // The target, 0 to 1.
    float sliderValue = 0.0f;

    void SetSliderValue(float value) { sliderValue = value; }

    // "71%" for 0.714: the value in whole percent, truncated.
    static std::string PercentText(float value);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPercentage();

    engine::Tween fill_;
};

}  // namespace Game::Scripts::V2
