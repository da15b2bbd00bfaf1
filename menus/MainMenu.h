#pragma once
// The start menu's page switcher. The pages (menuList) lie over the home content of the menu's
// own object; showing one hides the others and gives the top panel the page's title.
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/TopPanel.h"

class MainMenu : public engine::Component {
public:
    engine::Ref<TopPanel> topPanel;
    // The menu audio manager's object (its own type arrives with the menu audio).
    engine::Ref<engine::SceneObject> audioManagerMenu;
    std::vector<engine::Ref<engine::SceneObject>> menuList;

    // Hides every page of menuList, shows `newMenu` and titles the top panel with
    // `localizedTitleID`.
    void ChangeMenu(engine::SceneObject* newMenu, std::string_view localizedTitleID);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};
