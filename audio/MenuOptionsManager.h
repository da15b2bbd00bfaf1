#pragma once
// Holds the one menu options asset for the whole run. When it wakes without one, it loads the
// packaged "MenuOptions" (a new asset when there is none) and runs the asset's wake-up.
#include <memory>

#include "audio/MenuOptions.h"
#include "engine/scene/GenericSingletonClass.h"

class MenuOptionsManager : public GenericSingletonClass<MenuOptionsManager> {
public:
    std::shared_ptr<MenuOptions> menuOptions;

protected:
    void Awake() override;
};
