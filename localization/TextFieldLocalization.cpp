/*
 * Looks up one token and writes the result to up to two text components. Start finds the texts,
 * shows the translation and then subscribes to language changes, each of which runs ApplyText
 * again until OnDestroy unsubscribes.
 */
#include "localization/TextFieldLocalization.h"

#include <optional>

#include "engine/scene/FieldVisitor.h"
#include "localization/Localization.h"
#include "localization/LocalizationTextField.h"
#include "localization/TextCase.h"

namespace Orv {

void TextFieldLocalization::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("myText", myText);
    v.Field("mytmpText", mytmpText);
    v.Field("ID", ID);
    v.Field("caps", caps);
    v.Field("capitalizeFirstLetter", capitalizeFirstLetter);
}

void TextFieldLocalization::Start() {
    // A text already set by the layout is kept; the search on the object fills in an empty
    // reference.
    if (myText.IsEmpty()) myText = LocalizationTextField::BasicTextOn(*gameObject());
    if (mytmpText.IsEmpty()) mytmpText = LocalizationTextField::RichTextOn(*gameObject());
    ApplyText();
    // The event outlives scenes: the handler holds a handle, and is removed when this goes.
    engine::Ref<TextFieldLocalization> self(this);
    languageChangedHandler_ = Localization::onLanguageChanged().Add([self] {
        if (TextFieldLocalization* field = self.Get()) field->ApplyText();
    });
}

void TextFieldLocalization::OnDestroy() {
    // 0 stands for "not subscribed", as when Start has not run.
    if (languageChangedHandler_ != 0) Localization::onLanguageChanged().Remove(languageChangedHandler_);
    languageChangedHandler_ = 0;
}

void TextFieldLocalization::ApplyText() {
    std::optional<std::string> text = Localization::GetLocalizedText(ID);
    // `caps` wins when both flags are set.
    if (caps && text) {
        text = TextCase::ToUpper(*text);
    } else if (capitalizeFirstLetter && text && !text->empty()) {
        text = TextCase::CapitalizeFirstLetter(*text);
    }
    // Without a translation the texts are cleared, so the previous language's words do not stay on
    // screen.
    const std::string shown = text.value_or(std::string());
    if (engine::ui::Text* basic = myText.Get()) basic->SetText(shown);
    if (engine::ui::Text* rich = mytmpText.Get()) rich->SetText(shown);
}

}  // namespace Orv
