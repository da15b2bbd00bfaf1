/*
 * Paints a button from the shared palette according to its role. The role is mapped to a palette
 * mode, whose four colours are converted and written into the button's colour block, on waking and
 * again on each SetType.
 */
#include "accounts/ButtonStyle.h"

#include "core/ColorSchemes.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

namespace {

ColorSchemes::ColorMode ModeOf(ButtonStyle::ButtonType type) {
    using T = ButtonStyle::ButtonType;
    switch (type) {
        case T::Login:
            return ColorSchemes::LoginColor;
        case T::OldLogin:
            return ColorSchemes::OldLoginColor;
        case T::SignUp:
            return ColorSchemes::SignUpColor;
        case T::SendResetMail:
            return ColorSchemes::SendResetMailColor;
        case T::OpenWebProfile:
            return ColorSchemes::OpenWebProfileColor;
        case T::Accept:
            return ColorSchemes::AcceptColor;
        case T::Cancel:
            return ColorSchemes::CancelColor;
        case T::Close:
            return ColorSchemes::CloseColor;
        case T::Default:
            // Default shares the fallback below with any value outside the enum, such as an
            // unknown number read from a layout.
            break;
    }
    return ColorSchemes::ColorMode::Default;
}

engine::Color ToColor(Color32 c) {
    return engine::Color::FromBytes(c.r, c.g, c.b, c.a);
}

}  // namespace

void ButtonStyle::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("button", button);
    v.Field("type", type);
}

void ButtonStyle::Awake() {
    UpdateColor();
}

void ButtonStyle::SetType(ButtonType newType) {
    // Assigning type directly leaves the old colours in place until UpdateColor runs.
    type = newType;
    UpdateColor();
}

void ButtonStyle::UpdateColor() {
    engine::ui::Button* b = button.Get();
    // An unset reference falls back to the button on the same object; with neither, nothing is
    // painted.
    if (!b) b = GetComponent<engine::ui::Button>();
    if (!b) return;
    // Primary, Light, Dark, Disabled.
    const auto colors = ColorSchemes::GetColors(ModeOf(type));
    b->colors.normalColor = ToColor(colors[0]);
    b->colors.pressedColor = ToColor(colors[1]);
    b->colors.highlightedColor = ToColor(colors[2]);
    b->colors.disabledColor = ToColor(colors[3]);
}

}  // namespace Orv::Authentication
