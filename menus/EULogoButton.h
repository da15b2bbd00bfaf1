#pragma once
// The funding body's emblem. It looks like a button but does nothing when clicked: its listener is
// an empty action, so a click is taken without opening anything.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"

class EULogoButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> thisButton;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    ButtonListener click_;
};
