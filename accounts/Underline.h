#pragma once
// Draws a line under a text (a hyperlink look): a child image "Underline" in the text's colour,
// kept under the text's first line as it is laid out.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class Underline : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    // Made at start.
    engine::Ref<engine::ui::Image> line;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Orv::Authentication
