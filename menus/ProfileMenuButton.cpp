/*
 * Wires the button on this object to a panel opened through modules looked up by name, and hides
 * the whole object at start when no profile can be shown.
 */
#include "menus/ProfileMenuButton.h"

#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/async/Task.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

void ProfileMenuButton::Awake() {
    click_.Listen(GetComponent<engine::ui::Button>(), [this] { OpenProfile(); });
}

void ProfileMenuButton::Start() {
    if (!ProfileAvailable()) gameObject()->SetActive(false);
}

void ProfileMenuButton::OnDestroy() {
    click_.Remove();
}

bool ProfileMenuButton::ProfileAvailable() {
    const auto profile = Orv::Core::GetModule("Orv.Authentication.ProfileView", "Authentication", false);
    // An invocation that yields no value counts as "not available", so the button hides rather
    // than fails.
    return profile.Invoke<bool()>("IsAvailable").value_or(false);
}

void ProfileMenuButton::OpenProfile() {
    const auto auth = Orv::Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
    if (auto shown = auth.Invoke<engine::Task<void>()>("ShowProfile"))
        Orv::TaskExtensions::Forget(std::move(*shown));
}
