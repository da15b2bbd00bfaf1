#pragma once
// SunburstRays: the start menu's sunburst, `rays` thin wedges of `color` fanned evenly about the
// rectangle's pivot, each reaching `length` units and `width` units wide at its far end, the first
// along the local x axis. Drawn as plain-colour triangles of one mesh: a turning picture per ray
// made the browser resample a screen and a half of pixels each frame, a few plain triangles cost
// almost nothing. It turns with its transform.
#include "engine/ui/Graphic.h"

class SunburstRays : public engine::ui::Graphic {
public:
    int rays = 12;
    float length = 1150.0f;
    float width = 230.0f;

    SunburstRays() { raycastTarget = false; }

    void Populate(engine::ui::UIDrawContext& context) override;
    void Fields(engine::FieldVisitor& visitor) override;
};
