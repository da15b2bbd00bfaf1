#pragma once
// Shows the translation of a fixed token (`ID`) on the texts of its own object, and again after
// every language change. A token without a translation shows an empty text.
//
// `caps` shows the translation in upper case; otherwise `capitalizeFirstLetter` upper-cases its
// first letter. `myText` and `mytmpText` are the object's basic and rich text (found when it
// starts, unless the layout names them); each that exists shows the text.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace Orv {

class TextFieldLocalization : public engine::Component {
public:
    engine::Ref<engine::ui::Text> myText;
    engine::Ref<engine::ui::Text> mytmpText;
    std::string ID;
    bool caps = false;
    bool capitalizeFirstLetter = false;

    // Looks `ID` up in the current language and shows it now.
    void ApplyText();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int languageChangedHandler_ = 0;
};

}  // namespace Orv
