/*
 * Publishes the two water pictures as fields and swaps the button's icon; SetIcon ignores an empty
 * picture, so the old icon stays.
 */
#include "kitchen/sink/FillSinkButton.h"

#include "kitchen/hand/PictureField.h"

namespace Game::Scripts::V2 {

void FillSinkButton::Fields(engine::FieldVisitor& v) {
    BasicSpriteButton::Fields(v);
    PictureField(v, "runningWaterSprite", runningWaterSprite);
    PictureField(v, "emptyWaterSprite", emptyWaterSprite);
}

void FillSinkButton::SetIcon(const engine::Picture& icon) {
    if (auto* sr = iconSpriteRenderer.Get(); sr && icon) sr->sprite = icon;
}

}  // namespace Game::Scripts::V2
