#pragma once
// One on-screen reminder box. It waits above the screen; when the reminder manager gives it a
// reminder it drops into its row, stays a while and slides back up, then reports that it has gone
// and is free again.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scripts::V2 {

class ReminderBox : public engine::Component {
public:
    static constexpr float kSlideInSeconds = 1.0f;
    static constexpr float kShownSeconds = 5.0f;
    static constexpr float kSlideOutSeconds = 0.7f;
    // Anchored y of a box out of sight, above the screen.
    static constexpr float kHiddenY = 100.0f;

    // In use: showing a reminder, from the start of the slide-in to the end of the slide-out.
    bool Animating = false;

    const std::string& DisplayText() const;
    void SetDisplayText(std::string text);

    // Slides to anchored y = shownY, stays, slides back out of sight; then calls onGone and the box
    // is free. A box destroyed on the way calls nothing.
    void Show(float shownY, std::function<void()> onGone);

    // The box's text element (found among its children when it wakes).
    engine::ui::Text* text() const { return text_.Get(); }

protected:
    void Awake() override;

private:
    engine::ui::RectTransform* Rect() const;

    engine::Ref<engine::ui::Text> text_;
    engine::Sequence slide_;
};

}  // namespace Game::Scripts::V2
