#pragma once
// Opens the food-safety information film, hidden where the selected module does not offer it.
// The launch parameter "tu" chooses the study's variant ("1" neutralVideoName, "2"
// disgustingVideoName, anything else neutralVideoName, never localized); without it the film is
// disgustingVideoName in the player's language. A click raises ClickFoodInformationVideo; a
// language change sets the player to the localized film.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"
#include "menus/InfoVideoPlayer.h"

class InfoVideoButton : public engine::Component {
public:
    std::string disgustingVideoName = "FoodSafetyInfoVividFilm_EN.mp4";
    std::string neutralVideoName = "FoodSafetyInfoNeutralFilm.mp4";
    engine::Ref<InfoVideoPlayer> videoPlayer;
    engine::Ref<engine::ui::Button> thisButton;

    // The file a click plays now.
    std::string ChosenFile() const;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    void OnLanguageChanged();

    ButtonListener click_;
    int languageId_ = 0;
};
