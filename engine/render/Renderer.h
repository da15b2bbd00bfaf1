#pragma once
// Renderer: the base of every component that draws in the world (sprites, masks, lines,
// particles). It carries the sorting layer and order, enters the render pipeline's list while
// enabled on an active object, and turns itself into draw commands for each camera.
#include <string>

#include "engine/render/Affine2D.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/RectF.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
public:
    std::string sortingLayerName{"Default"};
    int sortingOrder = 0;

    ~Renderer() override;

    void Fields(FieldVisitor& visitor) override;

    // The position of sortingLayerName among the sorting layers ("Default"'s if unknown).
    int sortingLayerIndex() const;
    // World-space bounds of what it draws (empty when it draws nothing).
    virtual RectF bounds() const = 0;
    // Appends its commands for one camera (nothing when outside the camera's view).
    virtual void Collect(const CameraView& view, DrawList& out) = 0;

    // The object's local → world map in the plane, and its world z (the sorting depth).
    // With `depth`, the world z comes out too (one walk up the hierarchy fewer).
    Affine2D localToWorld(float* depth = nullptr) const;
    float worldDepth() const;

protected:
    Renderer() = default;
    // Overrides call these first.
    void OnEnable() override;
    void OnDisable() override;

    // A command with this renderer's sorting, the depth and its object id filled in.
    DrawCommand MakeCommand(DrawKind kind, float depth) const;
    // The world bounds of a `size` rectangle placed at `pivot` under `localToWorld`.
    static RectF QuadBounds(const Affine2D& localToWorld, Vector2 size, Vector2 pivot);

private:
    mutable std::string cachedLayerName_;
    mutable int cachedLayerIndex_ = 0;
    mutable int cachedLayerGeneration_ = 0;
    bool registered_ = false;
};

}  // namespace engine
