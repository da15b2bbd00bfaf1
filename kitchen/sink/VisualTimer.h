#pragma once
// A small progress bar (cutting, washing, cleaning): the bar grows along x from empty to its
// authored scale as the progress goes from 0 to 1.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class VisualTimer : public engine::Component {
public:
    // The bar's picture, and the transform that is scaled (the picture's own when not set).
    engine::Ref<engine::SceneObject> fillboxForeground;
    engine::Ref<engine::Transform> fillBoxTransform;
    // The bar's authored scale (full), and the empty bar of full height.
    engine::Vector3 maxScale;
    engine::Vector3 startScale;

    // startScale + (maxScale - startScale) * clamp(amount, 0, 1) on each axis.
    void SetPercentageOfFill(float amount);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Transform* Bar() const;
};

}  // namespace Game::Scripts::V2
