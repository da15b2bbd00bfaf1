#pragma once
// Camera: an orthographic view of the world, centred on its object's position. It sees
// 2 × orthographicSize world units vertically and aspect times that horizontally, and draws into
// its viewport rectangle of the screen (or into its target texture).
//
// Spaces: world (units); viewport (0..1 across the camera's view, origin bottom left); screen
// (output pixels, origin bottom left). A point's z through the conversions: world → screen or
// viewport gives z = world z − camera z; the way back gives world z = camera z + z.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/json/EnumNames.h"

#include "engine/render/Affine2D.h"
#include "engine/render/CameraView.h"
#include "engine/render/RectF.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };
ENGINE_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::SolidColor, "SolidColor"},
                  {CameraClearFlags::Nothing, "Nothing"})

class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in order of depth, lowest first.
    float depth = 0.0f;
    // Part of the output it draws into, in viewport units of the whole output.
    RectF rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Scene-object layers it draws (bit per layer).
    int cullingMask = -1;
    // Draws into this texture rather than the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    Camera() = default;
    ~Camera() override;

    // The enabled camera tagged "MainCamera" that was enabled first; without one, the first
    // enabled camera that draws to the screen; null when there is none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // Width / height of the view: as set, else the pixel rectangle's.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    // The camera's part of the output (or of its target texture), px.
    RectF pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // World → screen pixels, as the draw list uses it.
    Affine2D worldToScreenMatrix() const;
    // What renderers are told about this camera.
    CameraView View() const;

    // Draws the camera into its target texture now (enabled or not); nothing without a target.
    void Render();

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // World → camera-local (centred, unrotated) and back.
    Affine2D worldToLocal() const;
    Vector2 halfExtents() const;

    float aspect_ = 0.0f;
    bool registered_ = false;
};

}  // namespace engine
