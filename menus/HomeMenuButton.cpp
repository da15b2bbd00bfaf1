/*
 * Ties a click on the object's own Button to two steps: the menu change, then the logo.
 */
#include "menus/HomeMenuButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "kitchen/level/LevelManager.h"
#include "menus/MainMenu.h"
#include "menus/TopPanel.h"

void HomeMenuButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("mainMenu", mainMenu);
    v.Field("topPanel", topPanel);
}

void HomeMenuButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>())
        click_.Listen(button, [this] { OnClick(); });
    else
        engine::Log::Error("HomeMenuButton on \"" + name() + "\" has no Button: it cannot be clicked");
}

void HomeMenuButton::OnDestroy() {
    click_.Remove();
}

void HomeMenuButton::OnClick() {
    if (MainMenu* menu = mainMenu.Get()) menu->ChangeMenu(menu->gameObject(), "");
    const auto* module = Game::Scripts::V2::LevelManager::Instance()->selectedModule;
    // The menu has already changed by this point, so for module 1 only the logo is skipped. With
    // no module selected the logo is shown.
    if (module && module->id == 1) return;
    if (TopPanel* panel = topPanel.Get()) panel->EnableLogo();
}
