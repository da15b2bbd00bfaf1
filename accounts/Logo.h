#pragma once
// The game's logo on the sign-in screens, in the palette's logo colour.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Orv::Authentication {

class Logo : public engine::Component {
public:
    engine::Ref<engine::ui::Image> logo;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
