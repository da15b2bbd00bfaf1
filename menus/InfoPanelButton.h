#pragma once
// Opens and closes the help panel: `button` shows `infoPanel` (scrolled back to its top) and raises
// OpenHelp, `closeInfoButton` hides it and raises CloseHelp, both for the research data.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"

class InfoPanelButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::SceneObject> infoPanel;
    engine::Ref<engine::ui::Button> closeInfoButton;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();

    ButtonListener open_, close_;
};
