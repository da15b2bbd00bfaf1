#pragma once
// Fades a graphic's colour over FadeDuration seconds: each frame the colour is
// ColorToFadeTo + the colour at the start × (time left / FadeDuration), per component, so it ends
// on ColorToFadeTo. OnFadeStart and OnFadeEnd tell the splash screen.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

class UIFade : public engine::Component {
public:
    // Tells the fades of one object apart ("Fade In", "Fade Out").
    std::string FadeName = "NoName";
    // The graphic on this object unless the layout names one.
    engine::Ref<engine::ui::Graphic> GraphicToFade;
    bool StartFadeAtStart = false;
    float FadeDuration = 3.0f;
    engine::Color ColorToFadeTo = engine::Color::clear();

    engine::ui::UIEvent<> OnFadeStart;
    engine::ui::UIEvent<> OnFadeEnd;

    void StartFade();
    bool isFading() const { return _FadeStarted; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _FadeStarted = false;
    float _remainingFadeDuration = 0.0f;
    engine::Color _currentFadeColor;
    engine::Color _startColor;
    engine::Color _orignalColor;
};
