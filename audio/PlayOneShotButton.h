#pragma once
// Plays `clip` through AudioOneShotPlayer when its object gets the pointer interaction
// (a click unless the layout says otherwise).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

class PlayOneShotButton : public engine::Component {
public:
    engine::ui::EventTriggerType Interaction = engine::ui::EventTriggerType::PointerClick;
    std::string clip;  // a name of the clip library
    engine::Ref<engine::ui::Button> button;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};
