#pragma once
// CanvasScaler: the scale of a screen canvas (canvas units → screen pixels). With
// ScaleWithScreenSize the canvas is laid out for `referenceResolution` and scaled to the screen:
// matchWidthOrHeight 0 fits the width, 1 the height, values between blend the two on a
// logarithmic scale (so a screen twice as wide and half as high scales by 1 at 0.5). Expand fits
// the whole reference area on the screen, Shrink fills the screen with it. A screen taller than
// wide uses `portraitReferenceResolution` when one is set: a layout made for a phone held upright
// (see PortraitLayout) keeps its text at a size a player can read.
#include "engine/json/EnumNames.h"
#include "engine/scene/Component.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
ENGINE_ENUM_NAMES(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
ENGINE_ENUM_NAMES(ScreenMatchMode, {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                  {ScreenMatchMode::Expand, "Expand"}, {ScreenMatchMode::Shrink, "Shrink"})

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the scale itself.
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    // 0 × 0: the same reference on every screen.
    Vector2 portraitReferenceResolution{0.0f, 0.0f};

    CanvasScaler() = default;

    // The scale for a screen of this size in pixels (never 0 or negative).
    float ScaleFactorFor(Vector2 screenSize) const;
    // The reference in use on a screen of this size.
    Vector2 ReferenceFor(Vector2 screenSize) const;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine::ui
