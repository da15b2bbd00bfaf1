#pragma once
// The bar above the start menu's pages: the game's logo on the home page, the translated title of
// the page otherwise.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "localization/TextFieldLocalization.h"

class TopPanel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> logoObject;
    engine::Ref<engine::SceneObject> textObject;
    engine::Ref<Orv::TextFieldLocalization> textFieldLocalization;
    // The title; found on textObject unless the layout names it.
    engine::Ref<engine::ui::Text> textTitle;

    // Hides the logo and shows the translation of `textID` as the title (nothing when the token
    // has no translation); the title follows later language changes.
    void EnableText(std::string_view textID);
    // Hides the title; shows the logo only when the selected module asks for it.
    void EnableLogo();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};
