#pragma once
// The survey invitation of the start menu. When the module offers it, the window shows until the
// player has taken the survey once ("surveyAccepted" 1, kept across runs); a press opens `url`
// (the study's general survey address when none is authored), hides the window and stores 1.
#include <string_view>

#include "engine/scene/Ref.h"
#include "menus/UrlButton.h"

class SurveyLink : public UrlButton {
public:
    static constexpr std::string_view kAcceptedKey = "surveyAccepted";

    engine::Ref<engine::SceneObject> surveyWindow;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnPressed() override;

private:
    void ShowWindow(bool shown);
};
