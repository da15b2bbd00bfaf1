/*
 * Turns a click on its own Button into a page change on a MainMenu. The menu and page come from
 * the layout or from SetTargetMenuObject, and are read at the click.
 */
#include "menus/MenuChangeButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "menus/MainMenu.h"

void MenuChangeButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("localizedTextID", localizedTextID);
    v.Field("menuObject", menuObject);
    v.Field("mainMenu", mainMenu);
}

void MenuChangeButton::Awake() {
    // A menu set before this runs is kept.
    if (mainMenu.IsEmpty()) mainMenu = GetComponentInParent<MainMenu>(true);
    if (auto* button = GetComponent<engine::ui::Button>())
        click_.Listen(button, [this] { MenuButtonClick(); });
    else
        engine::Log::Error("MenuChangeButton on \"" + name() + "\" has no Button: it cannot be clicked");
}

void MenuChangeButton::OnDestroy() {
    click_.Remove();
}

void MenuChangeButton::MenuButtonClick() {
    if (MainMenu* menu = mainMenu.Get())
        menu->ChangeMenu(menuObject.Get(), localizedTextID);
    else
        engine::Log::Error("MenuChangeButton on \"" + name() + "\" has no MainMenu to change");
}

void MenuChangeButton::SetTargetMenuObject(MainMenu* menu, engine::SceneObject* targetMenuObject) {
    // The title ID is not touched: the button keeps the one it had.
    mainMenu = menu;
    menuObject = targetMenuObject;
}
