#pragma once
// What a player would see wrong on the screen as it stands, for the screenshot gallery: a picture
// drawn as the magenta checker (its file is missing), a text that does not fit its box, and a
// control or kitchen object the player taps that is smaller than a fingertip (44×44 CSS px).
// Only what is shown counts: active objects, a control that is the topmost thing at its centre,
// a kitchen object in the camera's view and not under the UI.
//
//     for (const auto& problem : ScreenCheck::Run()) ...   // "text overflows its box: \"A/B\" ..."
#include <string>
#include <vector>

namespace velmora {

class ScreenCheck {
public:
    static constexpr float kMinimumTargetCssPixels = 44.0f;

    // `pixelsPerCssPixel`: screen pixels of one CSS pixel (the browser's device pixel ratio; 1 on
    // the desktop). Each problem names the object by its path.
    static std::vector<std::string> Run(float pixelsPerCssPixel = 1.0f);
};

}  // namespace velmora
