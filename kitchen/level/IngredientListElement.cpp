#include "kitchen/level/IngredientListElement.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void IngredientListElement::Fields(engine::FieldVisitor& v) {
    v.Field("objectImage", objectImage);
    v.Field("cutableImage", cutableImage);
    v.Field("fryableImage", fryableImage);
}

void IngredientListElement::Show(const std::string& picture, bool cutable, bool fryable) {
    // An empty slot keeps its tile but no picture: an image without a sprite draws a white square.
    if (auto* image = objectImage.Get()) {
        image->SetSprite(picture);
        image->gameObject()->SetActive(!picture.empty());
    }
    if (auto* icon = cutableImage.Get()) icon->gameObject()->SetActive(cutable);
    if (auto* icon = fryableImage.Get()) icon->gameObject()->SetActive(fryable);
}

}  // namespace Game::Scripts::V2
