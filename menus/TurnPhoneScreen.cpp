/*
 * Covers the screen with a request to turn the device while a touch screen is held upright. Awake
 * builds the panel, its message and its button in code and leaves them hidden. Update compares the
 * screen's sides each frame and switches the panel when the answer changes, refreshing the texts
 * just before it opens.
 */
#include "menus/TurnPhoneScreen.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "localization/Localization.h"

namespace {

constexpr const char* kMessageText = "Turn your phone sideways to play";
constexpr const char* kButtonText = "Full screen";

engine::ui::Text* AddText(engine::ui::RectTransform& rect, int size, engine::Color colour) {
    auto* text = rect.gameObject()->AddComponent<engine::ui::Text>();
    text->fontSize = size;
    text->fontStyle = engine::ui::FontStyle::Bold;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->color = colour;
    // Texts let the pointer through, so a tap on the button's label reaches the button beneath it.
    text->raycastTarget = false;
    return text;
}

}  // namespace

void TurnPhoneScreen::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
}

// False as well while the panel does not exist, as before Awake.
bool TurnPhoneScreen::shown() const {
    const engine::SceneObject* panel = panel_.Get();
    return panel && panel->activeSelf();
}

void TurnPhoneScreen::Awake() {
    using engine::ui::UIBuilder;
    // The panel is a child, so hiding it leaves this object active and its Update running to show
    // the panel again.
    auto* panel = UIBuilder::CreateStretched("Turn Phone Panel", transform());
    // Opaque and catching the pointer: nothing of the kitchen is tapped through it.
    panel->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color::FromBytes(17, 72, 77);
    auto* message = UIBuilder::CreateAt("Message", panel, {0.5f, 0.5f}, {0, 90}, {620, 220});
    message_ = AddText(*message, 44, engine::Color::white());
    auto* button = UIBuilder::CreateAt("Full Screen Button", panel, {0.5f, 0.5f}, {0, -90}, {420, 104});
    button->gameObject()->AddComponent<engine::ui::Image>()->color = engine::Color::FromBytes(255, 214, 102);
    button->gameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [] { engine::Application::RequestLandscapeFullscreen(); });
    auto* label = UIBuilder::CreateStretched("Label", button);
    label_ = AddText(*label, 34, engine::Color::FromBytes(17, 50, 54));
    panel_ = panel->gameObject();
    // Starts hidden and without texts; the first Update that shows it fills them in.
    panel->gameObject()->SetActive(false);
}

void TurnPhoneScreen::Update() {
    engine::SceneObject* panel = panel_.Get();
    if (!panel) return;
    // Strictly taller than wide: a square screen does not count as upright.
    const bool upright = engine::Device::ScreenHeight() > engine::Device::ScreenWidth();
    // Both conditions are needed, so a tall window on a device without touch does not bring up the
    // panel.
    const bool show = engine::Device::TouchSupported() && upright;
    if (show && !panel->activeSelf()) {
        // Read each time it opens: the language may have changed since the kitchen loaded.
        if (auto* text = message_.Get())
            text->SetText(Orv::Localization::GetLocalizedText(kMessageToken, kMessageText));
        if (auto* text = label_.Get())
            text->SetText(Orv::Localization::GetLocalizedText(kButtonToken, kButtonText));
    }
    // Called only on a change, so the panel is not switched again in each frame.
    if (show != panel->activeSelf()) panel->SetActive(show);
}
