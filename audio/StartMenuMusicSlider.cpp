/*
 * Passes value changes to AudioManagerMenu, which applies and stores them, while the pointer
 * handlers compare the values at press and release. One drag thus makes many level changes but at
 * most one ChangeMusicLevel.
 */
#include "audio/StartMenuMusicSlider.h"

#include <cmath>

#include "audio/AudioManagerMenu.h"
#include "engine/platform/KeyValueStore.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void StartMenuMusicSlider::Start() {
    // A slider of a scene loaded after the manager started shows the stored level; the level
    // itself is already applied.
    auto& store = engine::KeyValueStore::Default();
    if (auto* s = slider.Get(); s && store.HasKey("MusicLevel"))
        s->SetValueWithoutNotify(store.GetFloat("MusicLevel"));
}

void StartMenuMusicSlider::SetInitialValue(float value) {
    // A notification here would reach the manager through OnSliderValueChanged as well, so the
    // level would be set twice.
    if (auto* s = slider.Get()) s->SetValueWithoutNotify(value);
    AudioManagerMenu::Instance()->OnMusicSliderValueChanged(value);
}

void StartMenuMusicSlider::OnSliderValueChanged() {
    AudioManagerMenu::Instance()->OnMusicSliderValueChanged(SliderValue());
}

void StartMenuMusicSlider::OnPointerDown(engine::PointerEventData&) {
    sliderValueOnDown = SliderValue();
}

void StartMenuMusicSlider::OnPointerUp(engine::PointerEventData&) {
    const float value = SliderValue();
    // A drag from 0.5 to 0.6 reports 0.6; one that returns to its starting point reports nothing.
    if (std::abs(value - sliderValueOnDown) <= kChangeThreshold) return;
    ChangeMusicLevel e;
    e.MusicLevel = value;
    QEventManager::instance().Raise(e);
}
