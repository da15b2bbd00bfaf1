#pragma once
// RectMask2D: what lies below it in the hierarchy is drawn, and catches the pointer, only inside
// its rectangle (as an axis-aligned screen rectangle). The viewport of a scroll view.
#include "engine/scene/Component.h"

namespace engine::ui {

class RectMask2D : public Component {
public:
    RectMask2D() = default;

protected:
    void Awake() override;
};

}  // namespace engine::ui
