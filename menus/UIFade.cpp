/*
 * Moves a graphic's colour to its end colour over a set time. Awake settles which graphic to use;
 * Start begins the fade if asked to, and otherwise a caller does so through StartFade. From then
 * on Update sets the colour each frame until the time runs out, with _FadeStarted as the switch
 * between the two.
 */
#include "menus/UIFade.h"

#include <algorithm>

#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/tween/ReducedMotion.h"

void UIFade::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("FadeName", FadeName);
    v.Field("GraphicToFade", GraphicToFade);
    v.Field("StartFadeAtStart", StartFadeAtStart);
    v.Field("FadeDuration", FadeDuration);
    v.Field("ColorToFadeTo", ColorToFadeTo);
}

void UIFade::Awake() {
    if (GraphicToFade.IsEmpty()) GraphicToFade = GetComponent<engine::ui::Graphic>();
    if (engine::ui::Graphic* g = GraphicToFade.Get())
        _startColor = g->color;
    else
        engine::Log::Error("UIFade \"" + FadeName + "\" on \"" + name() + "\": no image was found to fade");
}

void UIFade::Start() {
    if (StartFadeAtStart) StartFade();
}

void UIFade::StartFade() {
    engine::ui::Graphic* g = GraphicToFade.Get();
    if (!g) return;
    // Taken afresh on each start, so a fade begun midway through another goes on from the colour
    // then showing.
    _orignalColor = g->color;
    _remainingFadeDuration = FadeDuration;
    OnFadeStart.Invoke();
    _FadeStarted = true;
}

void UIFade::Update() {
    if (!_FadeStarted) return;
    engine::ui::Graphic* g = GraphicToFade.Get();
    // A graphic that has gone ends the fade here, without OnFadeEnd.
    if (!g) {
        _FadeStarted = false;
        return;
    }
    _remainingFadeDuration -= engine::Time::deltaTime();
    // The last frame lands on ColorToFadeTo rather than past it.
    // Reduced motion shows the end colour at once; the end still comes when it is due.
    const float left = FadeDuration > 0.0f && !engine::ReducedMotion::enabled()
                           ? std::max(_remainingFadeDuration, 0.0f) / FadeDuration
                           : 0.0f;
    // With FadeDuration 3 and 0.75 seconds left, left is 0.25: opaque white fading to clear stands
    // at 0.25 in each component.
    _currentFadeColor = {ColorToFadeTo.r + _orignalColor.r * left, ColorToFadeTo.g + _orignalColor.g * left,
                         ColorToFadeTo.b + _orignalColor.b * left, ColorToFadeTo.a + _orignalColor.a * left};
    g->color = _currentFadeColor;
    if (_remainingFadeDuration <= 0.0f) {
        // Cleared before the event is raised, so a listener may call StartFade and its new fade is
        // kept.
        _FadeStarted = false;
        _remainingFadeDuration = FadeDuration;
        OnFadeEnd.Invoke();
    }
}
