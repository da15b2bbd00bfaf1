/*
 * Connects a click on the object's Button to enabling the level selection, from Awake until
 * OnDestroy removes the listener.
 */
#include "menus/StartGameButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "menus/LevelSelection.h"

void StartGameButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("levelSelection", levelSelection);
}

// Without a Button nothing is listened to and OnClick can only be called from code; the error
// names the object.
void StartGameButton::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>())
        click_.Listen(button, [this] { OnClick(); });
    else
        engine::Log::Error("StartGameButton on \"" + name() + "\" has no Button: it cannot be clicked");
}

void StartGameButton::OnDestroy() {
    click_.Remove();
}

void StartGameButton::OnClick() {
    if (LevelSelection* selection = levelSelection.Get()) selection->SetEnabled(true);
}
