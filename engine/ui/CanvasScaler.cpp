/*
 * Works out how many screen pixels one canvas unit covers, from the screen size passed in and the
 * public settings. It keeps no state between calls, so changed settings count from the next call.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/FieldVisitor.h"

namespace engine::ui {

Vector2 CanvasScaler::ReferenceFor(Vector2 screen) const {
    const bool portrait = screen.y > screen.x;
    if (portrait && portraitReferenceResolution.x > 0.0f && portraitReferenceResolution.y > 0.0f)
        return portraitReferenceResolution;
    return referenceResolution;
}

// Falls back to `scaleFactor` when either size has a side of 0, which would break the divisions
// and logarithms below.
float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    float scale = scaleFactor;
    const Vector2 referenceResolution = ReferenceFor(screen);
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        float byWidth = screen.x / referenceResolution.x;
        float byHeight = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // Averages the logarithms: a 1600 × 600 screen against 800 × 600 gives ratios 2
                // and 1, so 0.5 yields about 1.41, not 1.5.
                scale = std::pow(2.0f, std::log2(byWidth) * (1.0f - m) + std::log2(byHeight) * m);
                break;
            }
            case ScreenMatchMode::Expand:
                // For the same sizes Expand gives 1 and Shrink 2.
                scale = std::min(byWidth, byHeight);
                break;
            case ScreenMatchMode::Shrink:
                scale = std::max(byWidth, byHeight);
                break;
        }
    }
    // Canvas::UpdateLayout divides by this result.
    return scale > 1e-6f ? scale : 1e-6f;
}

void CanvasScaler::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("portraitReferenceResolution", portraitReferenceResolution);
}

}  // namespace engine::ui
