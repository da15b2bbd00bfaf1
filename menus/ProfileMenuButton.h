#pragma once
// The start menu's profile button: shown only to a player signed in with an account, it opens
// the profile panel (Auth.ShowProfile). The sign-in module is reached by name, so the menus build
// without it; a build without it hides the button.
#include "engine/scene/Component.h"
#include "menus/ButtonListener.h"

class ProfileMenuButton : public engine::Component {
public:
    // Whether a profile can be shown: someone is signed in with an account (not anonymously).
    static bool ProfileAvailable();
    void OpenProfile();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ButtonListener click_;
};
