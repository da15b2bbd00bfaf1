#pragma once
// One star of a results row: its foreground picture, coloured when the star is earned.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::V2 {

class Star : public engine::Component {
public:
    engine::Ref<engine::ui::Image> foregroundImage;

    void ChangeColor(engine::Color color);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
