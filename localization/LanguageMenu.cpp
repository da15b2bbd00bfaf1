/*
 * Enables the chosen flag's image and disables the others, collecting the images from the buttons
 * below when the list is empty.
 */
#include "localization/LanguageMenu.h"

#include "engine/scene/FieldVisitor.h"
#include "localization/LanguageButton.h"

namespace Orv {

void LanguageMenu::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("flagImages", flagImages);
}

void LanguageMenu::SelectFlag(engine::ui::Image* selected) {
    if (flagImages.empty())
        for (LanguageButton* button : gameObject()->GetComponentsInChildren<LanguageButton>(true))
            if (!button->thisImage.IsEmpty()) flagImages.push_back(button->thisImage);
    for (const auto& ref : flagImages)
        if (engine::ui::Image* image = ref.Get()) image->SetEnabled(image == selected);
    // Covers an image that is not in the list, which the loop above never reaches.
    if (selected) selected->SetEnabled(true);
}

}  // namespace Orv
