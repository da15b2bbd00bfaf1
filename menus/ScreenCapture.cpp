/*
 * Renders the camera on this object into a texture and passes the result to an image as its
 * sprite.
 */
#include "menus/ScreenCapture.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/FieldVisitor.h"

void ScreenCapture::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("scrollBarImage", scrollBarImage);
    v.Field("textureWidth", textureWidth);
    v.Field("textureHeight", textureHeight);
}

engine::Camera* ScreenCapture::captureCamera() const {
    return GetComponent<engine::Camera>();
}

void ScreenCapture::Start() {
    Capture();
}

void ScreenCapture::Capture() {
    engine::Camera* camera = captureCamera();
    if (!camera) return;
    // A texture already set on the camera is kept, so the size fields count only without one; if
    // either is then zero or less, nothing is drawn.
    if (!camera->targetTexture && textureWidth > 0 && textureHeight > 0)
        camera->targetTexture = std::make_shared<engine::RenderTexture>(textureWidth, textureHeight);
    if (!camera->targetTexture) return;
    camera->Render();
    if (engine::ui::Image* image = scrollBarImage.Get())
        image->sprite = camera->targetTexture->ToPicture({0.0f, 0.0f}, 1.0f);
}
