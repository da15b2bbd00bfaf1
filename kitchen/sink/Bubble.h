#pragma once
// One soap bubble in the sink: transparent until the water has detergent in it, then it pops in
// (opaque at once, growing with a little overshoot) and fades away when the sink is drained.
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::V2 {

class Bubble : public engine::Component {
public:
    static constexpr float kShownScale = 0.8f;
    static constexpr float kMinGrowSeconds = 0.2f;
    static constexpr float kMaxGrowSeconds = 0.7f;
    static constexpr float kFadeSeconds = 1.0f;

    // This object's renderer when not set.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void Show();
    void Vanish();
    bool IsShown() const { return shown_; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void KillTweens();

    bool shown_ = false;
    engine::Tween scale_;
    engine::Tween fade_;
};

}  // namespace Game::Scripts::V2
