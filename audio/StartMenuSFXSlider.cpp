/*
 * Sends slider changes straight to AudioManagerMenu for the mixer and the store, and uses the
 * pointer's press and release to report a finished drag once, as ChangeSfXLevel with the final
 * value.
 */
#include "audio/StartMenuSFXSlider.h"

#include <cmath>

#include "audio/AudioManagerMenu.h"
#include "engine/platform/KeyValueStore.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void StartMenuSFXSlider::Start() {
    // A slider of a scene loaded after the manager started shows the stored level; the level
    // itself is already applied.
    auto& store = engine::KeyValueStore::Default();
    if (auto* s = slider.Get(); s && store.HasKey("SFXVolume"))
        s->SetValueWithoutNotify(store.GetFloat("SFXVolume"));
}

void StartMenuSFXSlider::SetInitialValue(float value) {
    if (auto* s = slider.Get()) s->SetValueWithoutNotify(value);
    // Called even when there is no slider, and needed because the silent update above does not
    // reach the manager.
    AudioManagerMenu::Instance()->OnSFXSliderValueChanged(value);
}

void StartMenuSFXSlider::OnSliderValueChanged() {
    AudioManagerMenu::Instance()->OnSFXSliderValueChanged(SliderValue());
}

void StartMenuSFXSlider::OnPointerDown(engine::PointerEventData&) {
    sliderValueOnDown = SliderValue();
}

void StartMenuSFXSlider::OnPointerUp(engine::PointerEventData&) {
    const float value = SliderValue();
    // Only the net change since the press counts: 0.3 to 0.305 is dropped, 0.3 to 0.4 is reported.
    if (std::abs(value - sliderValueOnDown) <= kChangeThreshold) return;
    ChangeSfXLevel e;
    e.sfxLevel = value;
    QEventManager::instance().Raise(e);
}
