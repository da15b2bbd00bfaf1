/*
 * Outlines the selected control in two line strips, driven by one process-wide flag that Show and
 * Hide set. Populate asks Target for the control and adds commands only if the canvas it was given
 * is the one drawing that control. The target is worked out afresh on each call, so a changed
 * selection or a disabled control needs no notification.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDrawContext.h"

namespace engine::ui {
namespace {

bool& Shown() {
    static bool shown = false;
    return shown;
}

// The canvas that draws `object`: the nearest enabled canvas above it that draws itself.
const Canvas* DrawingCanvas(const SceneObject& object) {
    // Starts at the object itself. A nested canvas that is disabled or does not draw itself is
    // passed over, so the ring goes to an ancestor's commands.
    for (const Transform* t = object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>();
            c && c->isActiveAndEnabled() && c->drawsItself())
            return c;
    return nullptr;
}

}  // namespace

bool FocusRing::shown() {
    return Shown();
}

void FocusRing::Show() {
    Shown() = true;
}

void FocusRing::Hide() {
    Shown() = false;
}

Selectable* FocusRing::Target() {
    if (!Shown()) return nullptr;
    SceneObject* selected = EventSystem::currentSelectedGameObject();
    if (!selected || !selected->activeInHierarchy()) return nullptr;
    auto* s = selected->GetComponent<Selectable>();
    if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) return nullptr;
    if (!dynamic_cast<RectTransform*>(selected->transform())) return nullptr;
    if (CanvasGroup::EffectiveAlpha(*selected) <= 0.0f) return nullptr;
    return s;
}

RectF FocusRing::ScreenRect(const Selectable& target, const UIDrawContext& context) {
    auto* rt = dynamic_cast<const RectTransform*>(target.transform());
    if (!rt) return {};
    auto corners = rt->GetWorldCorners();
    // Seeds the bounds with a real corner; starting from zero would stretch the box to the screen
    // origin. A rotated control gets its axis-aligned bounding box.
    Vector2 p = context.worldToScreen.Apply(corners[0].xy());
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (auto& c : corners) {
        Vector2 q = context.worldToScreen.Apply(c.xy());
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // The gap is added on both sides: corners spanning x 100 to 200 give x 96 and width 108.
    return {x0 - kGap, y0 - kGap, x1 - x0 + 2.0f * kGap, y1 - y0 + 2.0f * kGap};
}

void FocusRing::Populate(const Canvas& canvas, UIDrawContext& context) {
    Selectable* target = Target();
    if (!target || DrawingCanvas(*target->gameObject()) != &canvas) return;
    RectF r = ScreenRect(*target, context);
    // Dark band first: both strips share path, sorting and depth, so only the order of adding puts
    // the narrower bright one on top.
    for (bool outer : {true, false}) {
        DrawCommand c;
        c.kind = DrawKind::LineStrip;
        c.sortingLayer = context.sortingLayer;
        c.sortingOrder = context.sortingOrder;
        c.depth = context.depth;
        c.objectId = target->gameObject()->GetInstanceID();
        c.points = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        c.loop = true;
        const float width = outer ? kOuterWidth : kInnerWidth;
        c.widths.assign(c.points.size(), width);
        c.colors = {outer ? outerColor() : innerColor()};
        context.out->Add(std::move(c));
    }
}

}  // namespace engine::ui
