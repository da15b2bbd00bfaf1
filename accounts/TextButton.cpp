/*
 * Styles a text-only button in Awake and swaps its text colour as the pointer enters and leaves.
 * Awake takes both colours from the palette, and the two pointer handlers read them later.
 */
#include "accounts/TextButton.h"

#include "accounts/Underline.h"
#include "core/ColorSchemes.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void TextButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("button", button);
    v.Field("text", text);
    v.Field("isHyperlink", isHyperlink);
    v.Field("normalcolor", normalcolor);
    v.Field("overcolor", overcolor);
}

void TextButton::Awake() {
    engine::ui::Text* label = text.Get();
    // An Underline already on the label is kept, so a second one is not added.
    if (isHyperlink && label && !label->GetComponent<Underline>()) {
        auto* underline = label->gameObject()->AddComponent<Underline>();
        underline->text = label;
    }
    const auto colors =
        isHyperlink ? ColorSchemes::GetHyperlinkTextButtonColors() : ColorSchemes::GetTextButtonColors();
    // Entry 0 is the resting colour and entry 1 the hover colour; both replace whatever values the
    // fields held before.
    normalcolor = engine::Color::FromBytes(colors[0].r, colors[0].g, colors[0].b, colors[0].a);
    overcolor = engine::Color::FromBytes(colors[1].r, colors[1].g, colors[1].b, colors[1].a);
    if (label) label->color = normalcolor;
    if (engine::ui::Button* b = button.Get()) {
        // Alpha 0 in all four states hides the tint without disabling the button.
        const engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
        b->colors.normalColor = clear;
        b->colors.highlightedColor = clear;
        b->colors.pressedColor = clear;
        b->colors.disabledColor = clear;
    }
}

void TextButton::OnPointerEnter(engine::PointerEventData&) {
    if (engine::ui::Text* label = text.Get()) label->color = overcolor;
}

void TextButton::OnPointerExit(engine::PointerEventData&) {
    if (engine::ui::Text* label = text.Get()) label->color = normalcolor;
}

}  // namespace Orv::Authentication
