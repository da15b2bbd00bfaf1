#pragma once
// PortraitLayout: where an element stands on a screen taller than wide. The RectTransform keeps the
// values it was laid out with for wide screens; on a tall one it takes these (anchors, position,
// size and a uniform scale) instead, and back when the screen turns. A layout document gives all
// four rectangle values, so the portrait arrangement reads on its own.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine::ui {

class PortraitLayout : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    float scale = 1.0f;

    void Fields(FieldVisitor& visitor) override;

    // Takes the arrangement for this screen shape now.
    void ApplyFor(Vector2 screenSize);
    bool portraitApplied() const { return state_ == State::Portrait; }

protected:
    void Awake() override;
    void Update() override;

private:
    enum class State { Unknown, Landscape, Portrait };
    struct Arrangement {
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
        Vector3 scale;
    };
    State state_ = State::Unknown;
    Arrangement landscape_{};
};

}  // namespace engine::ui
