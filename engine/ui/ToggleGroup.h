#pragma once
// ToggleGroup: at most one of its toggles is on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/scene/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    ~ToggleGroup() override;

    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Fields(FieldVisitor& visitor) override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
