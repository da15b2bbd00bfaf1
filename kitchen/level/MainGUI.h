#pragma once
// The in-game canvas: enabled once the kitchen scene has started, and switched off and on by the
// kitchen (ShowGui).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace Game::Scripts::V2 {

class MainGUI : public engine::Component {
public:
    // The in-game canvas; the one on this object when not set.
    engine::Ref<engine::ui::Canvas> Canvas;

    void ShowGui(bool show);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};

}  // namespace Game::Scripts::V2
