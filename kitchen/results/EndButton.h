#pragma once
// The base of the two kitchen exit buttons (serve, leave the kitchen): a screen button that waits
// out of sight, slides in when it is needed and pulses so that the player notices it.
//
// Subclasses set SequenceId before calling DisplayButton so that the pulse carries their id, and
// slide themselves with SlideToAnchoredY. The A key shows and the B key hides every end button
// (developer shortcut).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class EndButton : public engine::Component {
public:
    static constexpr float kPulseWaitSeconds = 1.0f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulseScale = 1.07f;
    static constexpr float kSlideSeconds = 0.7f;
    // Local y the base HideButton moves to.
    static constexpr float kHiddenLocalY = 12.0f;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    // The kitchen's plate.
    engine::Ref<MoveAbleObject> plate;
    // Anchored position when the button was created: its start height.
    engine::Vector2 InitialPosition;
    // The looping pulse, and the id it runs under.
    engine::Sequence scaleSequence;
    std::string SequenceId;

    // Bound to the button's click when created; the base does nothing.
    virtual void OnClickedButton() {}
    // Starts the pulse.
    virtual void DisplayButton();
    // Moves to local y = 12 and stops the pulse.
    virtual void HideButton();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

    // Slides to anchored y over the slide time, ease-out-cubic.
    engine::Tween SlideToAnchoredY(float y);
    // Stops the pulse (by its handle and by id) and puts the scale back.
    void StopPulse();

private:
    engine::Tween slide_;
};

}  // namespace Game::Scripts::V2
