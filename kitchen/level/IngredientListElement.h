#pragma once
// One row of the ingredient panel: the ingredient's picture and the cut and fry icons.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::V2 {

class IngredientListElement : public engine::Component {
public:
    engine::Ref<engine::ui::Image> objectImage;
    engine::Ref<engine::ui::Image> cutableImage;
    engine::Ref<engine::ui::Image> fryableImage;

    // `picture` is a resource path; empty shows no picture.
    void Show(const std::string& picture, bool cutable, bool fryable);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
