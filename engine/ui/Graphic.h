#pragma once
// Graphic: the base of everything a canvas draws (images, text). A graphic draws in its
// RectTransform's rectangle, tinted by `color` and by the state tint its control cross-fades
// (a button's pressed colour), with its alpha multiplied by the canvas groups above it. With
// raycastTarget it catches the pointer over its rectangle.
#include "engine/render/DrawCommand.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIDrawContext.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object (null outside any canvas).
    Canvas* canvas() const;

    // Appends its commands.
    virtual void Populate(UIDrawContext& context) = 0;
    // True when a point of its local space catches the pointer (its rectangle by default).
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

    // Fades the state tint to `target` over `duration` seconds (0: at once). Without useAlpha the
    // tint's alpha stays.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha = true);
    // Fades only the tint's alpha.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // The state tint now (white until a control sets it).
    Color tint() const;
    // color × tint, with the alpha also multiplied by `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

    // The local → world map of its transform in the plane.
    Affine2D localToWorld() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    Graphic() = default;
    // Makes sure the object has a RectTransform (overrides call it first).
    void Awake() override;
    // A command with the context's sorting, this object's id and `transform` = local → screen.
    DrawCommand MakeCommand(DrawKind kind, const UIDrawContext& context) const;

private:
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double fadeStart_ = 0.0;
    float fadeDuration_ = 0.0f;
    bool fadeUnscaled_ = true;
};

// Gives `component`'s object a RectTransform if it has a plain transform; answers it.
RectTransform* RequireRectTransform(Component& component);

}  // namespace engine::ui
