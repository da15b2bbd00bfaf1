#pragma once
// The sign-in panel's language toggles (English, Danish, Spanish). A toggle turned on changes the
// game's language only while the panel shows the welcome or login screen: a consent form must
// not change language under the player while it is being read. The toggles always end showing
// the language in use.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Toggle.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

class LanguageChanger : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> enToggle;
    engine::Ref<engine::ui::Toggle> dkToggle;
    engine::Ref<engine::ui::Toggle> esToggle;

    void SetLanguageToEnglish(bool doSet) { SetLanguageTo(Localization::Language::English, doSet); }
    void SetLanguageToDanish(bool doSet) { SetLanguageTo(Localization::Language::Danish, doSet); }
    void SetLanguageToSpanish(bool doSet) { SetLanguageTo(Localization::Language::Spanish, doSet); }
    void SetLanguageTo(Localization::Language language, bool doSet);
    // Danish or Spanish on for those languages, English for any other.
    void ShowCurrentLanguage();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Orv::Authentication
