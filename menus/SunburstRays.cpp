/*
 * Builds one mesh command with three vertices per ray and adds it to the draw list, or adds
 * nothing when the sizes are not positive or the colour is fully transparent.
 */
#include "menus/SunburstRays.h"

#include <cmath>
#include <numbers>

#include "engine/scene/FieldVisitor.h"

void SunburstRays::Populate(engine::ui::UIDrawContext& context) {
    if (rays <= 0 || length <= 0.0f || width <= 0.0f) return;
    engine::DrawCommand c = MakeCommand(engine::DrawKind::Mesh, context);
    c.color = DrawColor(context.alpha);
    if (c.color.a <= 0.0f) return;
    const float half = width / 2.0f;
    for (int i = 0; i < rays; ++i) {
        // Twelve rays stand 30 degrees apart, so ray 3 points along +y. With length 1150 and width
        // 230, its unturned corners are (0, 0), (1150, -115) and (1150, 115).
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rays);
        const float cs = std::cos(angle), sn = std::sin(angle);
        // The ray along +x (tip at the pivot), turned by its angle.
        auto at = [&](float x, float y) {
            return engine::MeshVertex{
                c.transform.Apply({x * cs - y * sn, x * sn + y * cs}), {}, engine::Color::white()};
        };
        c.mesh.push_back(at(0.0f, 0.0f));
        c.mesh.push_back(at(length, -half));
        c.mesh.push_back(at(length, half));
    }
    context.out->Add(std::move(c));
}

void SunburstRays::Fields(engine::FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("rays", rays);
    v.Field("length", length);
    v.Field("width", width);
}
