#pragma once
// The screen orientation the application asks for. Desktop windows and browser pages keep
// whatever shape they have, so the value is only kept (for the code that changes it for a while
// and puts it back); a phone backend would apply it.
#include "engine/json/EnumNames.h"

namespace engine {

enum class ScreenOrientation {
    AutoRotation = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};
ENGINE_ENUM_NAMES(ScreenOrientation, {ScreenOrientation::AutoRotation, "AutoRotation"},
                  {ScreenOrientation::Portrait, "Portrait"},
                  {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
                  {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
                  {ScreenOrientation::LandscapeRight, "LandscapeRight"})

class Screen {
public:
    static ScreenOrientation orientation() { return orientation_; }
    static void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

private:
    static inline ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
};

}  // namespace engine
