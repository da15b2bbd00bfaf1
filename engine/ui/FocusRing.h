#pragma once
// FocusRing: the visible mark of the keyboard's place. While the player moves through the controls
// with the keyboard (Tab, Shift+Tab), the selected control gets a two-tone outline a few pixels
// outside its rectangle, drawn over its canvas: a dark band under a bright one, so that it shows
// on light and dark backgrounds alike. A pointer press hides it until the keyboard moves again.
#include "engine/render/RectF.h"
#include "engine/scene/Math.h"

namespace engine::ui {

class Canvas;
class Selectable;
struct UIDrawContext;

class FocusRing {
public:
    static constexpr float kGap = 4.0f;         // screen px outside the control's rectangle
    static constexpr float kInnerWidth = 3.0f;  // the bright band
    static constexpr float kOuterWidth = 7.0f;  // the dark band under it
    static Color innerColor() { return Color::FromBytes(255, 212, 0); }
    static Color outerColor() { return Color::FromBytes(20, 20, 20); }

    static bool shown();
    static void Show();
    static void Hide();

    // The control the ring is around now, if any: the selected object's selectable, usable and
    // visible, while the ring is shown.
    static Selectable* Target();
    // Adds the ring to `canvas`'s commands when the target is drawn by that canvas.
    static void Populate(const Canvas& canvas, UIDrawContext& context);
    // The ring's rectangle in screen px (the control's bounds grown by kGap).
    static RectF ScreenRect(const Selectable& target, const UIDrawContext& context);
};

}  // namespace engine::ui
