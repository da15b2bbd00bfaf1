#include "kitchen/results/Star.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void Star::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("foregroundImage", foregroundImage);
}

void Star::ChangeColor(engine::Color color) {
    if (auto* image = foregroundImage.Get()) image->color = color;
}

}  // namespace Game::Scripts::V2
