#include "kitchen/results/CompletionSlider.h"

#include <cmath>
#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void CompletionSlider::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("percentageValue", percentageValue);
    visitor.Field("sliderValue", sliderValue);
}

void CompletionSlider::Awake() {
    slider = GetComponentInChildren<engine::ui::Slider>(true);
    particleSystem = GetComponentInChildren<engine::ParticleEffect>(true);
}

std::string CompletionSlider::PercentText(float value) {
    // A share such as 7 / 10 is a hair under 0.7 in floating point: it must read 70%, not 69%.
    const double percent = static_cast<double>(value) * 100.0;
    return std::to_string(static_cast<int>(std::floor(percent + 1e-3))) + "%";
}

void CompletionSlider::ShowPercentage() {
    auto* s = slider.Get();
    auto* text = percentageValue.Get();
    if (s && text) text->SetText(PercentText(s->value()));
}

void CompletionSlider::Start() {
    auto* s = slider.Get();
    if (!s) return;
    engine::Ref<CompletionSlider> self(this);
    fill_ = engine::Tweens::To(*s, &engine::ui::Slider::value, &engine::ui::Slider::SetValue, sliderValue,
                               kFillSeconds)
                .SetDelay(kDelaySeconds)
                .SetEase(engine::Ease::InCubic)
                .OnStart([] { QEventManager::instance().Raise(CompletionBarActivated{}); })
                .OnUpdate([self] {
                    if (auto* c = self.Get()) c->ShowPercentage();
                })
                .OnComplete([self] {
                    auto* c = self.Get();
                    if (!c) return;
                    c->ShowPercentage();
                    if (auto* particles = c->particleSystem.Get()) particles->Stop();
                });
}

}  // namespace Game::Scripts::V2
