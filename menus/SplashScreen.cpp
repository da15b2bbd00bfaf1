/*
 * Runs the splash as a chain of events. The start of the fade-in shows the images, its end arms a
 * countdown that Update runs down, and Update then starts the fade-out, whose end hides the
 * images. The listeners live from OnEnable to OnDisable, so a fade that starts before OnEnable
 * shows nothing.
 */
#include "menus/SplashScreen.h"

#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"

void SplashScreen::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("_fadeIn", _fadeIn);
    v.Field("_fadeOut", _fadeOut);
    v.Field("_zoomIn", _zoomIn);
    v.Field("_background", _background);
    v.Field("_splashImage", _splashImage);
    v.Field("WaitBetweenFades", WaitBetweenFades);
}

void SplashScreen::Awake() {
    for (UIFade* fade : GetComponents<UIFade>()) {
        // A reference set by the layout is kept, and among several fades of the same name the
        // first found wins.
        if (_fadeIn.IsEmpty() && fade->FadeName == "Fade In") _fadeIn = fade;
        if (_fadeOut.IsEmpty() && fade->FadeName == "Fade Out") _fadeOut = fade;
    }
    if (_zoomIn.IsEmpty()) _zoomIn = GetComponent<RectTranZoom>();
    if (_splashImage.IsEmpty()) _splashImage = GetComponent<engine::ui::Image>();
    // The search starts at the parent, so this object's own image is not taken as its background.
    if (_background.IsEmpty())
        if (engine::Transform* parent = transform()->parent())
            _background = parent->gameObject()->GetComponentInParent<engine::ui::Image>(true);
    if (!_fadeIn.Get() || !_fadeOut.Get() || !_zoomIn.Get())
        engine::Log::Error("SplashScreen is missing components");
}

void SplashScreen::OnEnable() {
    if (UIFade* in = _fadeIn.Get()) {
        fadeInStart_ = in->OnFadeStart.AddListener([this] { ShowImages(true); });
        fadeInEnd_ = in->OnFadeEnd.AddListener([this] {
            _currentWaitTime = WaitBetweenFades;
            _startedWaiting = true;
        });
    }
    if (UIFade* out = _fadeOut.Get()) fadeOutEnd_ = out->OnFadeEnd.AddListener([this] { ShowImages(false); });
}

void SplashScreen::OnDisable() {
    if (UIFade* in = _fadeIn.Get()) {
        in->OnFadeStart.RemoveListener(fadeInStart_);
        in->OnFadeEnd.RemoveListener(fadeInEnd_);
    }
    if (UIFade* out = _fadeOut.Get()) out->OnFadeEnd.RemoveListener(fadeOutEnd_);
}

void SplashScreen::Update() {
    if (!_startedWaiting) return;
    _currentWaitTime -= engine::Time::deltaTime();
    // With a wait of 1 s and frames of 0.4 s, 0.6 and 0.2 are left, then the third frame starts
    // the fade-out.
    if (_currentWaitTime > 0.0f) return;
    _startedWaiting = false;
    if (UIFade* out = _fadeOut.Get()) out->StartFade();
}

void SplashScreen::ShowImages(bool shown) {
    if (engine::ui::Image* background = _background.Get()) background->SetEnabled(shown);
    if (engine::ui::Image* splash = _splashImage.Get()) splash->SetEnabled(shown);
}
