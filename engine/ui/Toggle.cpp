/*
 * Keeps an on/off state in step with its graphic, its listeners and an optional group. Clicks,
 * submits and the public setters all go through Set, which applies the group's rule before
 * changing anything. A toggle is registered with its group only while enabled, so disabled ones
 * don't count there.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

// The group holds a plain pointer to this toggle, which must not outlive it.
Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(*this);
        // If several toggles of a group start on, the one enabled last stays on. The others go off
        // without telling their listeners.
        if (isOn_) g->NotifyToggleOn(*this, false);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(*this);
    Selectable::OnDisable();
}

ToggleGroup* Toggle::group() const {
    return group_.Get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = isActiveAndEnabled() ? group_.Get() : nullptr;
    // The last toggle on in a group stays on unless the group allows none.
    if (!on && g && !g->allowSwitchOff && g->AnyTogglesOn() && g->ActiveToggles().size() == 1 &&
        g->ActiveToggles().front() == this)
        return;
    // Set before the group is told, so listeners of the toggles being turned off already see this
    // one on. Its own listeners run last, once the group is settled.
    isOn_ = on;
    if (on && g) g->NotifyToggleOn(*this, notify);
    ShowGraphic(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic(bool instant) {
    if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

// Values written through here bypass Set and SetGroup; OnEnable then registers the toggle and
// updates the graphic.
void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("isOn", isOn_);
    v.Field("toggleTransition", toggleTransition);
    v.Field("graphic", graphic);
    v.Field("group", group_);
}

}  // namespace engine::ui
