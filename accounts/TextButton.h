#pragma once
// A button drawn as its text alone: the button's own tint is transparent, the text takes the
// palette's text-button colours (hyperlink ones, and an underline, for a link) and changes colour
// while the pointer is over it.
#include "engine/input/EventHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class TextButton : public engine::Component,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> text;
    bool isHyperlink = false;
    engine::Color normalcolor = engine::Color::black();
    engine::Color overcolor = engine::Color::black();

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
