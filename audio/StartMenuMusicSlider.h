#pragma once
// The music volume slider: every change sets the menu manager's music level; a drag that moved
// the value by more than 0.01 raises ChangeMusicLevel for the research data.
#include "audio/AudioSlider.h"
#include "engine/input/EventHandlers.h"

class StartMenuMusicSlider : public AudioSlider,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler {
public:
    static constexpr float kChangeThreshold = 0.01f;
    float sliderValueOnDown = 0.0f;

    void SetInitialValue(float value) override;
    void OnSliderValueChanged() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
};
