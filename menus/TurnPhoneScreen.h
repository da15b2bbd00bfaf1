#pragma once
// TurnPhoneScreen: the kitchen needs a phone held sideways (a whole station across the screen, each
// object big enough for a finger). On a touch screen taller than wide it covers the kitchen with a
// localized request to turn the phone and a button that asks the browser for the whole screen held
// sideways; it goes as soon as the screen is wider than tall. A desktop window of any shape plays.
// Put it on the object of an overlay canvas drawn over the kitchen's own.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {
class Text;
}

class TurnPhoneScreen : public engine::Component {
public:
    static constexpr const char* kMessageToken = "id_TurnYourPhone";
    static constexpr const char* kButtonToken = "id_TurnYourPhoneButton";

    void Fields(engine::FieldVisitor& visitor) override;

    bool shown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::ui::Text> message_;
    engine::Ref<engine::ui::Text> label_;
};
