#pragma once
// The screen button that serves the meal once the plate is complete. Shown, it slides down into
// view and pulses; tapped, the plate flies off, ServeMeal is raised, the leave-kitchen button is
// offered and this button slides away.
#include "engine/scene/Ref.h"
#include "kitchen/results/EndButton.h"

namespace Game::Scripts::V2 {

class LeaveKitchenButton;

class ServeFoodButton : public EndButton {
public:
    static constexpr const char* kSequenceId = "loopServe";
    // Anchored y while showing, and when hidden (above the screen).
    static constexpr float kShownY = -150.0f;
    static constexpr float kHiddenY = 150.0f;

    engine::Ref<LeaveKitchenButton> leaveKitchenButton;

    void OnClickedButton() override;
    void DisplayButton() override;
    void HideButton() override;
    bool IsShown() const { return shown_; }

    void Fields(engine::FieldVisitor& visitor) override;

private:
    bool shown_ = false;
};

}  // namespace Game::Scripts::V2
