/*
 * Gives drawing components their pipeline membership, which follows enabling and disabling, and
 * the helpers their Collect methods build on. MakeCommand fills in the sorting keys, taking the
 * layer index from a cache. localToWorld supplies the map that QuadBounds turns into a world box,
 * which derived classes test against the camera's view.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

Renderer::~Renderer() {
    // The pipeline keeps a raw pointer, so a renderer destroyed while still registered must take
    // itself out.
    if (registered_) RenderPipeline::Unregister(*this);
}

void Renderer::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() {
    if (!registered_) RenderPipeline::Register(*this);
    registered_ = true;
}

void Renderer::OnDisable() {
    if (registered_) RenderPipeline::Unregister(*this);
    registered_ = false;
}

int Renderer::sortingLayerIndex() const {
    // The name is a public field that can change without notice, so it is compared on each call.
    // The stored generation starts at 0 and the layers' at 1, which forces the first lookup.
    if (cachedLayerGeneration_ != SortingLayers::generation() || cachedLayerName_ != sortingLayerName) {
        cachedLayerIndex_ = SortingLayers::Resolve(sortingLayerName);
        cachedLayerName_ = sortingLayerName;
        cachedLayerGeneration_ = SortingLayers::generation();
    }
    return cachedLayerIndex_;
}

Affine2D Renderer::localToWorld(float* depth) const {
    const Transform* t = transform();
    // Three points through the transform itself, so drawing agrees with every other use of it.
    Vector3 o = t->TransformPoint({0.0f, 0.0f, 0.0f});
    Vector3 ex = t->TransformPoint({1.0f, 0.0f, 0.0f});
    Vector3 ey = t->TransformPoint({0.0f, 1.0f, 0.0f});
    if (depth) *depth = o.z;
    // Subtracting the origin leaves the pure axis directions. A quarter turn counterclockwise at
    // (5, 2) gives ex (5, 3) and ey (4, 2), hence {0, 1, -1, 0, 5, 2}.
    return {ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
}

float Renderer::worldDepth() const {
    return transform()->position().z;
}

DrawCommand Renderer::MakeCommand(DrawKind kind, float depth) const {
    DrawCommand c;
    c.kind = kind;
    c.sortingLayer = sortingLayerIndex();
    c.sortingOrder = sortingOrder;
    c.depth = depth;
    c.objectId = gameObject()->GetInstanceID();
    return c;
}

RectF Renderer::QuadBounds(const Affine2D& m, Vector2 size, Vector2 pivot) {
    // Edges relative to the pivot: size (4, 2) with pivot (0.25, 0.5) gives l = -1, r = 3, b = -1,
    // t = 1.
    float l = -pivot.x * size.x, r = (1.0f - pivot.x) * size.x;
    float b = -pivot.y * size.y, t = (1.0f - pivot.y) * size.y;
    Vector2 p[4] = {m.Apply({l, b}), m.Apply({r, b}), m.Apply({r, t}), m.Apply({l, t})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    // Rotation or mirroring can make any corner the outermost one, so all four are compared.
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
