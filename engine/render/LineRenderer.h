#pragma once
// LineRenderer: a polyline through `positions` (world points, or points local to the object when
// useWorldSpace is false), its width going from startWidth to endWidth and its colour from
// startColor to endColor along its length. Widths are world units.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Math.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    LineRenderer() = default;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (reading one gives the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    // One width / one colour for the whole line.
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    // The points in world space.
    std::vector<Vector3> WorldPositions() const;

    void Fields(FieldVisitor& visitor) override;
    RectF bounds() const override;
    void Collect(const CameraView& view, DrawList& out) override;
};

}  // namespace engine
