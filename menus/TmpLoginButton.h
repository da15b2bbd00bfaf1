#pragma once
// The temporary sign-in button: pressing it loads the start menu in place of the current scene.
#include <string_view>

#include "engine/scene/Component.h"
#include "menus/ButtonListener.h"

class TmpLoginButton : public engine::Component {
public:
    static constexpr std::string_view kStartMenuScene = "StartMenuScene";

    void LoadMainMenu();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ButtonListener click_;
};
