/*
 * Switches the foreground Image between two sprites: Awake sets the unearned one and ChangeColor
 * swaps in the earned one with its tint; an unset Image is skipped.
 */
#include "kitchen/results/Star.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void Star::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("foregroundImage", foregroundImage);
}

void Star::Awake() {
    if (auto* image = foregroundImage.Get()) image->SetSprite(kUnearnedPicture);
}

void Star::ChangeColor(engine::Color color) {
    auto* image = foregroundImage.Get();
    if (!image) return;
    image->SetSprite(kEarnedPicture);
    image->color = color;
}

}  // namespace Game::Scripts::V2
