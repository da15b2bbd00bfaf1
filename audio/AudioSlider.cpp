/*
 * Subscribes to a UI slider in Awake and forwards its changes to a virtual method, which derived
 * sliders override. Without a slider, reading gives 0 and setting does nothing.
 */
#include "audio/AudioSlider.h"

#include "engine/scene/FieldVisitor.h"

float AudioSlider::SliderValue() const {
    if (auto* s = slider.Get()) return s->value();
    return 0.0f;
}

void AudioSlider::SliderValue(float value) {
    if (auto* s = slider.Get()) s->SetValue(value);
}

void AudioSlider::SetInitialValue(float) {}

void AudioSlider::OnSliderValueChanged() {}

void AudioSlider::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("slider", slider);
}

void AudioSlider::Awake() {
    if (!slider.Get()) slider = GetComponent<engine::ui::Slider>();
    if (auto* s = slider.Get()) {
        engine::Ref<AudioSlider> self(this);
        listener_ = s->onValueChanged.AddListener([self](float) {
            if (auto* me = self.Get()) me->OnSliderValueChanged();
        });
    }
}

void AudioSlider::OnDestroy() {
    // listener_ stays -1 when Awake found no slider, so there is no subscription to remove.
    if (auto* s = slider.Get(); s && listener_ >= 0) s->onValueChanged.RemoveListener(listener_);
}
