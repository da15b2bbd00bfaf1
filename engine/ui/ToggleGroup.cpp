/*
 * Keeps the list of enabled toggles that belong together and turns the others off when one goes
 * on. Toggles add and remove themselves; the group doesn't own them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_.Reset();
}

// Registering twice is harmless, as is removing a toggle that isn't listed, such as one destroyed
// after being disabled.
void ToggleGroup::RegisterToggle(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    std::erase(toggles_, &t);
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    // Loops over a copy, because a listener may enable, disable or regroup toggles and so change
    // the list.
    auto toggles = toggles_;
    for (Toggle* t : toggles) {
        if (t == &on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic(t->toggleTransition == ToggleTransition::None);
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allow = allowSwitchOff;
    // Without this, Toggle::Set would refuse to turn off the last one.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allow;
}

void ToggleGroup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
