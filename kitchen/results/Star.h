#pragma once
// One star of a results row: its foreground picture, an outline while the star is unearned and
// a filled star, coloured, once it is earned (earned and unearned differ in shape, not by colour
// alone).
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Game::Scripts::V2 {

class Star : public engine::Component {
public:
    static constexpr const char* kUnearnedPicture = "art/results/star_empty";
    static constexpr const char* kEarnedPicture = "art/results/star";

    engine::Ref<engine::ui::Image> foregroundImage;

    // Earns the star: the filled picture, in `color`.
    void ChangeColor(engine::Color color);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Game::Scripts::V2
