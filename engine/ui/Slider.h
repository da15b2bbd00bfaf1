#pragma once
// Slider: a value between minValue and maxValue, shown by a fill (fillRect stretched from the start
// to the value) and a handle (handleRect at the value). Pressing and dragging with the primary
// pointer moves the value to the pointer; listeners of onValueChanged hear every change.
// Components on the same object get the pointer-down and pointer-up too (to remember the value
// at the press).
#include "engine/json/EnumNames.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
ENGINE_ENUM_NAMES(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
                  {SliderDirection::RightToLeft, "RightToLeft"},
                  {SliderDirection::BottomToTop, "BottomToTop"},
                  {SliderDirection::TopToBottom, "TopToBottom"})

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    Slider() = default;

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    int Axis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    // Where on the handle the pointer took it, so that it does not jump.
    Vector2 offset_;
};

}  // namespace engine::ui
