#pragma once
// The loader panel's busy sign: turns its image clockwise at 150 degrees a second.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Orv::Authentication {

class LoadSymbol : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = -150.0f;

    engine::Ref<engine::ui::Image> loadSymbol;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
};

}  // namespace Orv::Authentication
