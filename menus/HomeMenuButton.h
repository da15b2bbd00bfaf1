#pragma once
// Back to the start menu's home content: every page hidden, the top panel's title cleared and,
// unless the selected module is module 1, the logo shown (as that module wants it).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"
#include "menus/MainMenu.h"
#include "menus/TopPanel.h"

class HomeMenuButton : public engine::Component {
public:
    engine::Ref<MainMenu> mainMenu;
    engine::Ref<TopPanel> topPanel;

    void OnClick();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ButtonListener click_;
};
