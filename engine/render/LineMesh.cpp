/*
 * Builds the triangles of a polyline in two passes. The first gives each point a left and a right
 * edge position, so neighbouring segments share their corners and leave no gap at a join; the
 * second spans a quad between each pair of points. Width and colour are looked up per point.
 */
#include "engine/render/LineMesh.h"

#include <cmath>

namespace engine {
namespace {

Vector2 Perp(Vector2 v) {
    return {-v.y, v.x};
}

}  // namespace

std::vector<ColoredVertex> LineMesh::Triangles(const DrawCommand& line) {
    std::vector<ColoredVertex> out;
    const auto& pts = line.points;
    std::size_t n = pts.size();
    if (n < 2) return out;
    // A list shorter than the points repeats its last entry.
    auto width = [&](std::size_t i) {
        if (line.widths.empty()) return 1.0f;
        return line.widths[std::min(i, line.widths.size() - 1)];
    };
    // With per-point colours, the command's own colour acts as a tint on them.
    auto color = [&](std::size_t i) {
        if (line.colors.empty()) return line.color;
        const Color& c = line.colors[std::min(i, line.colors.size() - 1)];
        return Color{c.r * line.color.r, c.g * line.color.g, c.b * line.color.b, c.a * line.color.a};
    };
    // Closing two points would only retrace their one segment.
    bool loop = line.loop && n > 2;
    std::size_t segments = loop ? n : n - 1;

    // Offsets at each point: the mitre of the two neighbouring segments.
    std::vector<Vector2> left(n), right(n);
    auto dir = [&](std::size_t a, std::size_t b) { return (pts[b] - pts[a]).normalized(); };
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = loop || i > 0, hasNext = loop || i + 1 < n;
        Vector2 dPrev = hasPrev ? dir((i + n - 1) % n, i) : Vector2{};
        Vector2 dNext = hasNext ? dir(i, (i + 1) % n) : Vector2{};
        if (!hasPrev) dPrev = dNext;
        if (!hasNext) dNext = dPrev;
        Vector2 normal = Perp(dPrev + dNext).normalized();
        if (normal == Vector2{}) normal = Perp(dNext);  // a reversal: square it off
        float half = width(i) * 0.5f;
        float cosHalf = Vector2::Dot(normal, Perp(dNext));
        // Dividing by the cosine keeps the stroke's width through a bend: a 90 degree turn gives
        // half / 0.707, about 1.41 times half.
        float len = std::abs(cosHalf) > 0.5f ? half / std::abs(cosHalf) : half * 2.0f;
        left[i] = pts[i] + normal * len;
        right[i] = pts[i] - normal * len;
    }
    out.reserve(segments * 6);
    for (std::size_t s = 0; s < segments; ++s) {
        std::size_t a = s, b = (s + 1) % n;
        ColoredVertex la{left[a], color(a)}, ra{right[a], color(a)};
        ColoredVertex lb{left[b], color(b)}, rb{right[b], color(b)};
        out.insert(out.end(), {la, ra, rb, la, rb, lb});
    }
    return out;
}

}  // namespace engine
