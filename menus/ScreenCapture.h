#pragma once
// Gives the navigation strip its picture of the kitchen: when it starts, its camera draws once
// into its target texture and the texture, read back as a picture (lower-left pivot, one pixel
// per unit), becomes the sprite of `scrollBarImage`. Keep the camera component disabled so that
// it draws only then. A camera without a target texture gets one of textureWidth x textureHeight.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

class ScreenCapture : public engine::Component {
public:
    engine::Ref<engine::ui::Image> scrollBarImage;
    int textureWidth = 1024;
    int textureHeight = 256;

    // This object's camera (null without one).
    engine::Camera* captureCamera() const;
    // Draws the camera and hands the picture to the strip image.
    void Capture();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};
