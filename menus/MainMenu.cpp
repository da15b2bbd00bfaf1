/*
 * Switches pages by hiding the whole list and then showing one, and passes the title on to the top
 * panel.
 */
#include "menus/MainMenu.h"

#include "engine/scene/FieldVisitor.h"

void MainMenu::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("topPanel", topPanel);
    v.Field("audioManagerMenu", audioManagerMenu);
    v.Field("menuList", menuList);
}

void MainMenu::Start() {
    if (TopPanel* panel = topPanel.Get()) panel->gameObject()->SetActive(true);
}

void MainMenu::ChangeMenu(engine::SceneObject* newMenu, std::string_view localizedTitleID) {
    for (const auto& page : menuList)
        if (engine::SceneObject* p = page.Get()) p->SetActive(false);
    // Comes after the hiding loop, as the new page may itself be in menuList.
    if (newMenu) newMenu->SetActive(true);
    if (TopPanel* panel = topPanel.Get()) panel->EnableText(localizedTitleID);
}
