#pragma once
// The button that ends the game once the meal is served: it hides the in-game overlay, brings the
// plate to the middle for the results screen, closes the recipe in the tracker (the leave-kitchen
// check, before LeaveKitchen is raised: the telemetry reads the closed checks), and loads the
// results scene over the kitchen.
#include "engine/scene/Ref.h"
#include "kitchen/level/InGameGUI.h"
#include "kitchen/results/EndButton.h"

namespace Game::Scripts::V2 {

class LeaveKitchenButton : public EndButton {
public:
    static constexpr const char* kSequenceId = "loopLeave";
    static constexpr const char* kEndScene = "EndScene";
    // Anchored y while showing, and when hidden (above the screen).
    static constexpr float kShownY = -150.0f;
    static constexpr float kHiddenY = 150.0f;
    static constexpr float kCameraToPlateSeconds = 0.7f;

    engine::Ref<InGameGUI> inGameGui;

    void OnClickedButton() override;
    void DisplayButton() override;
    void HideButton() override;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    bool left_ = false;
};

}  // namespace Game::Scripts::V2
