#include "accounts/LanguageChanger.h"

#include "accounts/Auth.h"
#include "accounts/ScreenSwitcher.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void LanguageChanger::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("enToggle", enToggle);
    v.Field("dkToggle", dkToggle);
    v.Field("esToggle", esToggle);
}

void LanguageChanger::Awake() {
    const engine::Ref<LanguageChanger> self(this);
    auto bind = [self](engine::ui::Toggle* toggle, void (LanguageChanger::*set)(bool)) {
        if (!toggle) return;
        toggle->onValueChanged.AddListener([self, set](bool on) {
            if (LanguageChanger* me = self.Get()) (me->*set)(on);
        });
    };
    bind(enToggle.Get(), &LanguageChanger::SetLanguageToEnglish);
    bind(dkToggle.Get(), &LanguageChanger::SetLanguageToDanish);
    bind(esToggle.Get(), &LanguageChanger::SetLanguageToSpanish);
}

void LanguageChanger::Start() {
    ShowCurrentLanguage();
}

void LanguageChanger::ShowCurrentLanguage() {
    const Localization::Language now = Localization::language();
    const bool danish = now == Localization::Language::Danish;
    const bool spanish = now == Localization::Language::Spanish;
    if (auto* t = dkToggle.Get()) t->SetIsOnWithoutNotify(danish);
    if (auto* t = esToggle.Get()) t->SetIsOnWithoutNotify(spanish);
    if (auto* t = enToggle.Get()) t->SetIsOnWithoutNotify(!danish && !spanish);
}

void LanguageChanger::SetLanguageTo(Localization::Language language, bool doSet) {
    if (doSet) {
        Auth* auth = Auth::Instance();
        ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr;
        const ScreenType shown = switcher ? switcher->ShowedScreen() : ScreenType::Default;
        if (shown == ScreenType::Welcome || shown == ScreenType::Login) Localization::language(language);
    }
    ShowCurrentLanguage();
}

}  // namespace Orv::Authentication
