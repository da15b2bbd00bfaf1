/*
 * Colours the referenced logo image once, when the component wakes, converting the palette's byte
 * channels to an engine colour; an unset reference is skipped.
 */
#include "accounts/Logo.h"

#include "core/ColorSchemes.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void Logo::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("logo", logo);
}

void Logo::Awake() {
    if (engine::ui::Image* image = logo.Get()) {
        const Color32 c = ColorSchemes::GetColor(ColorSchemes::LogoColor);
        image->color = engine::Color::FromBytes(c.r, c.g, c.b, c.a);
    }
}

}  // namespace Orv::Authentication
