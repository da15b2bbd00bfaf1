#pragma once
// One flag button of a language menu. A click on its Button switches to `buttonLanguage` and has
// the menu show this button's selection image and hide the others.
//
// `thisImage` is the selection image (unless the layout names it: the Image on the button's own
// object); `languageMenu` is the LanguageMenu at or above the button. When it wakes, the selection
// image shows only if `buttonLanguage` is the current language.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "localization/LocalizationLanguage.h"

namespace Orv {

class LanguageMenu;

class LanguageButton : public engine::Component {
public:
    LocalizationLanguage buttonLanguage = LocalizationLanguage::English;
    engine::Ref<engine::ui::Image> thisImage;
    engine::Ref<LanguageMenu> languageMenu;

    // What a click does.
    void OnClick();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> button_;
    int clickListener_ = 0;
};

}  // namespace Orv
