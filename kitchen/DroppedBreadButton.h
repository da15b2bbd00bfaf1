#pragma once
// The screen button that offers a fallen slice of bread back to the player. The bread calls
// ActivateButtonForBread at the end of its fall.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class Bread;
class Hand;

class DroppedBreadButton : public engine::Component {
public:
    engine::Ref<Hand> hand;
    engine::Ref<Bread> droppedBread;
    engine::Ref<engine::Camera> camera;
    // Its own width, read when it starts.
    float rectWidth = 0.0f;

    // Shows the button for `bread`.
    virtual void ActivateButtonForBread(Bread* bread);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
