/*
 * Holds the helpers that need no template.
 */
#include "menus/Utilities.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace SharedUtilities {

// Values outside the range are not clamped: from 0..10 to 0..1, 2.5 gives -0.75 + 1 = 0.25 and 12
// gives 1.2.
float Utilities::Normalize(float max, float min, float value, float newMax, float newMin) {
    return (value - max) * (newMax - newMin) / (max - min) + newMax;
}

void Utilities::SetAlpha(engine::ui::Graphic& orig, float alpha) {
    orig.color.a = alpha;
}

void Utilities::SetAlpha(engine::SpriteRenderer& orig, float alpha) {
    orig.color.a = alpha;
}

}  // namespace SharedUtilities
