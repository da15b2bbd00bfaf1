/*
 * When it wakes, connects to the Button on its object, looks up the references the layout left
 * empty and sets the selection image to match the current language. A click changes the language
 * first, which updates the registered texts, and then has the menu move the mark.
 */
#include "localization/LanguageButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "localization/LanguageMenu.h"
#include "localization/Localization.h"

namespace Orv {

void LanguageButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("buttonLanguage", buttonLanguage);
    v.Field("thisImage", thisImage);
    v.Field("languageMenu", languageMenu);
}

void LanguageButton::Awake() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>()) {
        // Kept with the listener id so that OnDestroy can remove the listener, whose lambda holds
        // a raw pointer to this component.
        button_ = button;
        clickListener_ = button->onClick.AddListener([this] { OnClick(); });
    } else {
        engine::Log::Error("LanguageButton on \"" + name() + "\" has no Button: its flag cannot be clicked");
    }
    if (thisImage.IsEmpty()) thisImage = GetComponent<engine::ui::Image>();
    if (languageMenu.IsEmpty()) languageMenu = GetComponentInParent<LanguageMenu>(true);
    if (engine::ui::Image* image = thisImage.Get())
        image->SetEnabled(buttonLanguage == Localization::language());
}

void LanguageButton::OnDestroy() {
    // The button may outlive this component on the same object.
    if (engine::ui::Button* button = button_.Get()) button->onClick.RemoveListener(clickListener_);
}

void LanguageButton::OnClick() {
    Localization::language(buttonLanguage);
    if (LanguageMenu* menu = languageMenu.Get()) menu->SelectFlag(thisImage.Get());
}

}  // namespace Orv
