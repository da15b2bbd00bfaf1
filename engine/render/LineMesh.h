#pragma once
// Turns a LineStrip command into triangles (screen space) that any backend can draw: one quad per
// segment, mitred joins (a mitre is held to twice the half-width at sharp corners).
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

struct ColoredVertex {
    Vector2 position;
    Color color;
};

class LineMesh {
public:
    // Three vertices per triangle. Empty for fewer than two points.
    static std::vector<ColoredVertex> Triangles(const DrawCommand& line);
};

}  // namespace engine
