#pragma once
// A component over a slider (on the same object, or `slider`): every change of the slider calls
// OnSliderValueChanged. The base does nothing with it; the menu's sliders pass it on.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"

class AudioSlider : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> slider;

    float SliderValue() const;
    void SliderValue(float value);

    virtual void SetInitialValue(float value);
    virtual void OnSliderValueChanged();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = -1;
};
