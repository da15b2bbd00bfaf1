#pragma once
// Sizes its rectangle to the screen in pixels and keeps the screen size for everyone.
#include "engine/scene/Component.h"

namespace Orv::Authentication {

class ScreenScale : public engine::Component {
public:
    static inline float screenwidth = 0.0f;
    static inline float screenheight = 0.0f;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
