#pragma once
// One layer of water in the sink. It waits hidden below the basin (local y -10) and rises to the
// height it was authored at when the sink is filled.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::V2 {

class Water : public engine::Component {
public:
    static constexpr float kDrainedLocalY = -10.0f;

    engine::Vector2 emptyPos;
    engine::Vector2 filledPos;
    // The moving transform (this object's when not set).
    engine::Ref<engine::Transform> trans;
    // The authored local position: the filled height.
    engine::Vector3 startPos;

    // Shows the layer and moves it up to its authored height.
    engine::Tween Rise(float duration);
    // Moves the layer down below the basin.
    engine::Tween Sink(float duration);
    bool IsRisen() const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Transform* Trans() const;
    engine::Tween move_;
};

}  // namespace Game::Scripts::V2
