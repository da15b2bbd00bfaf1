/*
 * Shows a token of its own and switches the language on request. Awake writes the "$token" to the
 * text, and OnEnable then runs the pass that translates it, so the text must be set first.
 * SetLocalisedText does not wait for a pass: it looks the token up and writes the result itself.
 */
#include "localization/ManualLocalization.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"
#include "localization/LocalizationTextField.h"
#include "localization/SceneLocalization.h"

namespace Orv {

void ManualLocalization::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("_textToken", _textToken);
    v.Field("_languageToChangeTo", _languageToChangeTo);
}

engine::ui::Text* ManualLocalization::OwnText() const {
    if (engine::ui::Text* basic = LocalizationTextField::BasicTextOn(*gameObject())) return basic;
    return LocalizationTextField::RichTextOn(*gameObject());
}

// Repeated calls do not stack signs: "play" becomes "$play", which then stays as it is.
void ManualLocalization::PrefixToken() {
    if (_textToken.find('$') == std::string::npos) _textToken = "$" + _textToken;
}

void ManualLocalization::Awake() {
    PrefixToken();
    if (engine::ui::Text* text = OwnText()) text->SetText(_textToken);
}

void ManualLocalization::OnEnable() {
    SceneLocalization::Localize(*gameObject());
}

void ManualLocalization::SetLocalisedText() {
    // The switch comes first, because the lookup below takes no language and depends on the
    // current one.
    Localization::language(_languageToChangeTo);
    if (!_textToken.empty()) PrefixToken();
    // Drops the leading "$", so "$play" is looked up as "play". The empty case is kept apart
    // because substr(1) on an empty string throws.
    const std::string token = _textToken.empty() ? std::string() : _textToken.substr(1);
    if (engine::ui::Text* text = OwnText())
        text->SetText(Localization::GetLocalizedText(token, "No token error"));
}

void ManualLocalization::SetAllLocalisedTexts() {
    // Handles: each language change runs handlers, which may unload a scene under the loop.
    std::vector<engine::Ref<ManualLocalization>> all;
    for (ManualLocalization* manual : engine::FindObjectsByType<ManualLocalization>(true))
        all.emplace_back(manual);
    // Copied before the loop, since a handler may destroy this component too.
    const LocalizationLanguage language = _languageToChangeTo;
    for (const auto& ref : all) {
        if (ManualLocalization* manual = ref.Get()) {
            // The others keep this language as their own setting afterwards.
            manual->_languageToChangeTo = language;
            manual->SetLocalisedText();
        }
    }
}

}  // namespace Orv
