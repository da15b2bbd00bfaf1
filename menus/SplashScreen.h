#pragma once
// A splash picture that fades in, stays WaitBetweenFades seconds and fades out, zooming
// meanwhile. Its own UIFade components named "Fade In" and "Fade Out", its RectTranZoom, its own
// image and the image above it (the background) are taken unless the layout names them. The start
// of the fade-in shows background and picture; the end of the fade-out hides them.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "menus/RectTranZoom.h"
#include "menus/UIFade.h"

class SplashScreen : public engine::Component {
public:
    engine::Ref<UIFade> _fadeIn;
    engine::Ref<UIFade> _fadeOut;
    engine::Ref<RectTranZoom> _zoomIn;
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Image> _splashImage;
    float WaitBetweenFades = 1.0f;

    bool isWaiting() const { return _startedWaiting; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowImages(bool shown);

    float _currentWaitTime = 0.0f;
    bool _startedWaiting = false;
    int fadeInStart_ = 0, fadeInEnd_ = 0, fadeOutEnd_ = 0;
};
