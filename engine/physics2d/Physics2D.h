#pragma once
// The point query of the 2D colliders.
//
// "Nearest first" is the reverse of drawing order, so the first hit is what the player sees on
// top: a higher sorting layer first, then a higher order in layer, then a smaller world z (nearer
// the camera), then the collider enabled most recently. The sorting comes from the renderer on the
// collider's object (or its nearest ancestor with one); see Collider2D.
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class Camera;
class Collider2D;
class SceneObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // The world point that was asked about.
    Vector2 point;
    // World z of the collider's object.
    float depth = 0.0f;

    SceneObject* gameObject() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int kAllLayers = -1;
    // Colliders on the "Ignore Raycast" layer are left out unless a mask asks for that layer.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // Every enabled collider containing the world point, on a layer in `layerMask`, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 worldPoint, int layerMask = kDefaultRaycastLayers);
    // The nearest such collider (a false hit if none).
    static RaycastHit2D Raycast(Vector2 worldPoint, int layerMask = kDefaultRaycastLayers);
    // The same for a screen point (pixels, origin bottom left) seen through `camera` (the main
    // camera when null), limited to the layers that camera draws. Empty without a camera.
    static std::vector<RaycastHit2D> RaycastAllFromScreen(Vector2 screenPoint, const Camera* camera = nullptr,
                                                          int layerMask = kDefaultRaycastLayers);

    // The nearest collider containing the point, or null.
    static Collider2D* OverlapPoint(Vector2 worldPoint, int layerMask = kDefaultRaycastLayers);

    // True when `a` is in front of `b` in the order above.
    static bool IsNearer(const Collider2D& a, const Collider2D& b);

    // Enabled colliders, in the order they were enabled (called by the colliders themselves).
    static const std::vector<Collider2D*>& Colliders();
    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
};

}  // namespace engine
