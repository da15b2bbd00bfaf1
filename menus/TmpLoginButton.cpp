/*
 * Listens to its Button from Awake to OnDestroy; a click requests the scene load without waiting
 * for its result.
 */
#include "menus/TmpLoginButton.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

void TmpLoginButton::Awake() {
    click_.Listen(GetComponent<engine::ui::Button>(), [this] { LoadMainMenu(); });
}

void TmpLoginButton::OnDestroy() {
    click_.Remove();
}

void TmpLoginButton::LoadMainMenu() {
    (void)engine::SceneManager::LoadSceneAsync(kStartMenuScene);
}
