/*
 * Hides its object at the start when no module is selected or the module shows no logo; a press
 * opens the link, then raises the event whether or not it opened.
 */
#include "menus/VelmoraLogoUrlButton.h"

#include "engine/scene/SceneObject.h"
#include "kitchen/level/LevelManager.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void VelmoraLogoUrlButton::Start() {
    const auto* module = Game::Scripts::V2::LevelManager::Instance()->selectedModule;
    if (!module || !module->ShowVelmoraLogo) gameObject()->SetActive(false);
}

void VelmoraLogoUrlButton::OnPressed() {
    OpenUrl();
    QEventManager::instance().Raise(ClickVelmoraButtonLink{});
}
