#pragma once
// Gives the localization components their names for layout documents: "Localization",
// "LocalizationListener", "TextFieldLocalization", "ManualLocalization", "LanguageButton",
// "LanguageMenu". Call once at start-up, with the UI's (engine::ui::UIComponents::Register);
// again is harmless.
namespace Orv {

class LocalizationComponents {
public:
    static void Register();
};

}  // namespace Orv
