#pragma once
// A button that shows one page of the start menu (menuObject) with its title (localizedTextID).
// It listens to the Button on its own object and finds the MainMenu above it when it wakes,
// unless one was set.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "menus/ButtonListener.h"
#include "menus/MainMenu.h"

class MenuChangeButton : public engine::Component {
public:
    std::string localizedTextID;
    engine::Ref<engine::SceneObject> menuObject;
    engine::Ref<MainMenu> mainMenu;

    // What a click does: mainMenu.ChangeMenu(menuObject, localizedTextID). Buttons that do more
    // (the video buttons) override it and call it first.
    virtual void MenuButtonClick();
    void SetTargetMenuObject(MainMenu* mainMenu, engine::SceneObject* targetMenuObject);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ButtonListener click_;
};
