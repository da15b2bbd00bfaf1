/*
 * Common ground for things drawn on a canvas: finding the canvas, hit testing, colour and draw
 * commands. A fade stores two colours, a start time and a duration, and tint() works out the
 * current colour whenever asked, so no per-frame update is needed. DrawColor builds on that tint,
 * while MakeCommand fills in the sorting and the transform.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* RequireRectTransform(Component& component) {
    if (auto* rt = dynamic_cast<RectTransform*>(component.transform())) return rt;
    return component.gameObject()->AddComponent<RectTransform>();
}

void Graphic::Awake() {
    RequireRectTransform(*this);
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// The search starts at this object itself and passes over disabled canvases, so a graphic under
// one belongs to the next enabled canvas above.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

bool Graphic::IsRaycastLocationValid(Vector2 local) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fields are overwritten, so a fade that interrupts another starts from the
    // colour on show and does not jump.
    Color now = tint();
    if (!useAlpha) target.a = now.a;
    tintFrom_ = now;
    tintTo_ = target;
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    // A negative duration counts as 0, for which tint() gives the target at once.
    fadeDuration_ = std::max(0.0f, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::tint() const {
    if (fadeDuration_ <= 0.0f) return tintTo_;
    // Must be the clock the fade started on. Started at 10 with a duration of 0.5, a time of 10.25
    // gives t = 0.5. Nothing ends the fade, so t grows past 1 and Color::Lerp is relied on to hold
    // the target.
    double now = fadeUnscaled_ ? Time::unscaledTime() : Time::time();
    float t = static_cast<float>((now - fadeStart_) / fadeDuration_);
    return Color::Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color t = tint();
    // Alphas multiply: 0.5 in color, tint and group gives 0.125.
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a * groupAlpha};
}

Affine2D Graphic::localToWorld() const {
    const Transform* t = transform();
    // Builds the matrix from where the origin and the two unit axes land; subtracting the origin
    // leaves rotation and scale. Depth is dropped.
    Vector3 o = t->TransformPoint({0.0f, 0.0f, 0.0f});
    Vector3 ex = t->TransformPoint({1.0f, 0.0f, 0.0f});
    Vector3 ey = t->TransformPoint({0.0f, 1.0f, 0.0f});
    return {ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
}

DrawCommand Graphic::MakeCommand(DrawKind kind, const UIDrawContext& context) const {
    DrawCommand c;
    c.kind = kind;
    c.sortingLayer = context.sortingLayer;
    c.sortingOrder = context.sortingOrder;
    c.depth = context.depth;
    c.objectId = gameObject()->GetInstanceID();
    // The right-hand map applies first: local to world, then world to screen.
    c.transform = context.worldToScreen * localToWorld();
    return c;
}

// The fade state is not visited, so a loaded graphic starts with a white tint.
void Graphic::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
