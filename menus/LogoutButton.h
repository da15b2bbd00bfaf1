#pragma once
// The start menu's log-out button. Signing out is not offered from the menu: a click does nothing.
#include "engine/scene/Component.h"

class LogoutButton : public engine::Component {
public:
    void OnClick() {}
};
