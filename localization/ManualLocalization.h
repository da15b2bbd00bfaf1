#pragma once
// A text that holds a "$token" of its own and can switch the language.
//
// When it wakes it shows "$" + `_textToken` (a "$" is added when the token has none) on its own
// text (the basic one, else the rich one), so that the translation pass it runs each time it is
// enabled translates it. SetLocalisedText() switches to `_languageToChangeTo` and shows the
// token's translation ("No token error" when there is none); SetAllLocalisedTexts() does that for
// every ManualLocalization in the loaded scenes, with this one's language.
#include <string>

#include "engine/scene/Component.h"
#include "localization/LocalizationLanguage.h"

namespace engine::ui {
class Text;
}

namespace Orv {

class ManualLocalization : public engine::Component {
public:
    std::string _textToken;
    LocalizationLanguage _languageToChangeTo = LocalizationLanguage::English;

    void SetLocalisedText();
    void SetAllLocalisedTexts();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::ui::Text* OwnText() const;
    void PrefixToken();
};

}  // namespace Orv
