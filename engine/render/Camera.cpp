/*
 * Converts points between world, viewport and screen space and keeps the camera's entry in
 * RenderPipeline in step with its enabled state. World and viewport meet in a camera-local space,
 * centred and unrotated, whose size comes from halfExtents; viewport and screen are linked by
 * pixelRect. worldToScreenMatrix folds the same route into one map, so it has to change together
 * with the point conversions. View gathers the results for renderers.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/RenderPipeline.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

Camera::~Camera() {
    // The pipeline lists raw pointers, so a camera destroyed while still registered must leave the
    // list here.
    if (registered_) RenderPipeline::Unregister(*this);
}

void Camera::OnEnable() {
    if (!registered_) RenderPipeline::Register(*this);
    registered_ = true;
}

void Camera::OnDisable() {
    if (registered_) RenderPipeline::Unregister(*this);
    registered_ = false;
}

Camera* Camera::main() {
    for (Camera* c : RenderPipeline::Cameras())
        if (c->CompareTag(kMainCameraTag)) return c;
    // Runs only when no tag matched: a tagged camera wins even if it draws into a texture.
    for (Camera* c : RenderPipeline::Cameras())
        if (!c->targetTexture) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return RenderPipeline::Cameras();
}

void Camera::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("orthographicSize", orthographicSize);
    v.Field("backgroundColor", backgroundColor);
    v.Field("clearFlags", clearFlags);
    v.Field("depth", depth);
    Vector2 rectPosition{rect.x, rect.y}, rectSize{rect.width, rect.height};
    v.Field("rectPosition", rectPosition);
    v.Field("rectSize", rectSize);
    // The visitor sees the rectangle as two temporary vectors; copying them back is what makes a
    // visitor's writes take effect.
    rect = {rectPosition.x, rectPosition.y, rectSize.x, rectSize.y};
    v.Field("cullingMask", cullingMask);
}

RectF Camera::pixelRect() const {
    Vector2 out = targetTexture ? Vector2{static_cast<float>(targetTexture->width()),
                                          static_cast<float>(targetTexture->height())}
                                : RenderPipeline::ScreenSize();
    return {rect.x * out.x, rect.y * out.y, rect.width * out.x, rect.height * out.y};
}

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    RectF r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::halfExtents() const {
    // The conversions divide by these extents, so a zero or negative size is raised to a tiny
    // positive one.
    float h = std::max(orthographicSize, 1e-6f);
    return {h * aspect(), h};
}

Affine2D Camera::worldToLocal() const {
    Vector3 p = transform()->position();
    // Unit scale is used in place of the object's own, so scaling the camera's object does not
    // zoom the view and the map can always be inverted.
    return Affine2D::TRS(p.xy(), transform()->rotation(), Vector2::one()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector2 local = worldToLocal().Apply(world.xy());
    Vector2 half = halfExtents();
    // With half extents (10, 5), a local point (5, 0) gives 5 / 20 + 0.5 = 0.75 across and 0.5 up.
    return {local.x / (2.0f * half.x) + 0.5f, local.y / (2.0f * half.y) + 0.5f,
            world.z - transform()->position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = halfExtents();
    Vector2 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y};
    Vector3 p = transform()->position();
    Vector2 world = Affine2D::TRS(p.xy(), transform()->rotation(), Vector2::one()).Apply(local);
    return {world.x, world.y, p.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    RectF r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    RectF r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Affine2D Camera::worldToScreenMatrix() const {
    RectF r = pixelRect();
    // For an 800 by 400 rectangle at the origin and half extents (10, 5), the scale is 40 pixels
    // per unit and the centre (400, 200), so local (5, 0) lands on (600, 200).
    Vector2 half = halfExtents();
    // local → viewport → screen: scale by pixels per unit, then move the centre to the rect's.
    Affine2D toScreen{r.width / (2.0f * half.x), 0.0f, 0.0f, r.height / (2.0f * half.y), r.x + r.width * 0.5f,
                      r.y + r.height * 0.5f};
    return toScreen * worldToLocal();
}

CameraView Camera::View() const {
    CameraView v;
    v.worldToScreen = worldToScreenMatrix();
    v.pixelRect = pixelRect();
    // All four corners are needed because the camera may be rotated: a 10 by 10 view turned by 45
    // degrees has bounds about 14.1 wide.
    Vector3 corners[4] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                          ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    v.worldRect = {x0, y0, x1 - x0, y1 - y0};
    v.cameraZ = transform()->position().z;
    v.cullingMask = cullingMask;
    v.target = targetTexture ? targetTexture->texture() : TextureId{};
    v.cameraObjectId = gameObject()->GetInstanceID();
    return v;
}

void Camera::Render() {
    if (!targetTexture) return;
    DrawList list;
    RenderPipeline::BuildCameraList(*this, list);
    RenderPipeline::Backend().RenderToTarget(targetTexture->texture(), list);
}

}  // namespace engine
