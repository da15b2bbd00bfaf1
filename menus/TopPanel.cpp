/*
 * Switches the bar between two exclusive states, title or logo, by activating one object and
 * deactivating the other; each reference is checked, so a layout may leave parts out.
 */
#include "menus/TopPanel.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/level/LevelManager.h"
#include "localization/Localization.h"

void TopPanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("logoObject", logoObject);
    v.Field("textObject", textObject);
    v.Field("textFieldLocalization", textFieldLocalization);
    v.Field("textTitle", textTitle);
}

void TopPanel::Awake() {
    if (textTitle.IsEmpty())
        if (engine::SceneObject* text = textObject.Get()) textTitle = text->GetComponent<engine::ui::Text>();
}

void TopPanel::EnableText(std::string_view textID) {
    if (engine::SceneObject* logo = logoObject.Get()) logo->SetActive(false);
    if (engine::SceneObject* text = textObject.Get()) text->SetActive(true);
    // The field gets the same token as the title set below, so a later refresh by the field does
    // not bring back an earlier page's text.
    if (Orv::TextFieldLocalization* field = textFieldLocalization.Get()) field->ID = std::string(textID);
    if (engine::ui::Text* title = textTitle.Get())
        title->SetText(Orv::Localization::GetLocalizedText(textID).value_or(""));
}

void TopPanel::EnableLogo() {
    const auto* module = Game::Scripts::V2::LevelManager::Instance()->selectedModule;
    // With no module selected the logo stays hidden, and the bar then shows neither logo nor
    // title.
    if (engine::SceneObject* logo = logoObject.Get()) logo->SetActive(module && module->ShowVelmoraLogo);
    if (engine::SceneObject* text = textObject.Get()) text->SetActive(false);
}
