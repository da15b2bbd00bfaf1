/*
 * Keeps a polyline's points and turns them into one LineStrip command per camera. Collect drops
 * lines that are too short or out of view, takes the points to world space and then to screen
 * space, and gives each point a width and colour by its distance along the line. Bounds and
 * drawing both go through WorldPositions, so they agree on what useWorldSpace means.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; cast unclamped, it would become a huge size.
    positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("positions", positions);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("loop", loop);
}

RectF LineRenderer::bounds() const {
    auto pts = WorldPositions();
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Widths between the ends lie between startWidth and endWidth, so the larger one covers them.
    float half = std::max(startWidth, endWidth) * 0.5f;
    return {x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half};
}

void LineRenderer::Collect(const CameraView& view, DrawList& out) {
    if (positions.size() < 2) return;
    if (!bounds().Overlaps(view.worldRect)) return;
    auto pts = WorldPositions();
    DrawCommand c = MakeCommand(DrawKind::LineStrip, worldDepth());
    c.loop = loop;
    // The determinant is an area scale, so its root is the length scale; abs allows for a flipped
    // axis. Scales of 50 and -50 give -2500, hence 50 pixels per unit.
    float pixelsPerUnit = std::sqrt(std::abs(view.worldToScreen.Determinant()));

    // Width and colour follow the distance along the line.
    std::vector<float> along(pts.size(), 0.0f);
    // The closing segment of a loop is not measured: the last point has t = 1, and that segment
    // blends back to the start values.
    for (std::size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vector2::Distance(pts[i].xy(), pts[i - 1].xy());
    float total = along.back();
    c.points.reserve(pts.size());
    c.widths.reserve(pts.size());
    c.colors.reserve(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // When the points all coincide there is no length to divide by, so t follows the index: 0,
        // 0.5, 1 for three points. The size check above keeps the divisor at least 1.
        float t =
            total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        c.points.push_back(view.worldToScreen.Apply(pts[i].xy()));
        c.widths.push_back((startWidth + (endWidth - startWidth) * t) * pixelsPerUnit);
        c.colors.push_back(Color::Lerp(startColor, endColor, t));
    }
    out.Add(std::move(c));
}

}  // namespace engine
