#pragma once
// Keeps one flag of a language menu marked: `flagImages` are the selection images of its flag
// buttons (when the layout leaves the list empty, those of the LanguageButtons under it).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Orv {

class LanguageMenu : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Image>> flagImages;

    // Shows `selected` and hides every other image of flagImages.
    void SelectFlag(engine::ui::Image* selected);

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Orv
