/*
 * Two button listeners, set at Start and dropped on destruction, switch one panel on and off and
 * report each click to the event manager.
 */
#include "menus/InfoPanelButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

void InfoPanelButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("button", button);
    v.Field("infoPanel", infoPanel);
    v.Field("closeInfoButton", closeInfoButton);
}

void InfoPanelButton::Start() {
    // Without a set reference, the Button on this object opens the panel.
    if (button.IsEmpty()) button = GetComponent<engine::ui::Button>();
    open_.Listen(button.Get(), [this] { Open(); });
    close_.Listen(closeInfoButton.Get(), [this] { Close(); });
}

void InfoPanelButton::OnDestroy() {
    open_.Remove();
    close_.Remove();
}

void InfoPanelButton::Open() {
    if (engine::SceneObject* panel = infoPanel.Get()) {
        panel->SetActive(true);
        // Opened again, the help starts from its first lines.
        if (auto* scroll = panel->GetComponentInChildren<engine::ui::ScrollRect>()) scroll->ScrollToTop();
    }
    // Raised outside the panel check, so a click is reported even when no panel is set.
    QEventManager::instance().Raise(OpenHelp{});
}

void InfoPanelButton::Close() {
    if (engine::SceneObject* panel = infoPanel.Get()) panel->SetActive(false);
    QEventManager::instance().Raise(CloseHelp{});
}
