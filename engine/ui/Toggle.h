#pragma once
// Toggle: a check box. A click (or submit) flips isOn and tells the onValueChanged listeners; its
// `graphic` (the check mark) shows exactly while it is on. In a group, turning one on turns the
// others off, and the last one on cannot be turned off unless the group allows it.
#include "engine/json/EnumNames.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class ToggleGroup;

enum class ToggleTransition { None = 0, Fade = 1 };
ENGINE_ENUM_NAMES(ToggleTransition, {ToggleTransition::None, "None"}, {ToggleTransition::Fade, "Fade"})

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    Toggle() = default;
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic(bool instant);

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
