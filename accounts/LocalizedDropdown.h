#pragma once
// A dropdown that stores option keys and shows their texts, with a label that stands in for it in
// view mode (the profile panel shows values as text until the player edits them). The choices are
// an optional empty first choice, then one per key: its localized text, or the key itself where
// the keys are already what the player reads (years, days).
//
// Subclasses change what the virtual operations answer; the layout sets the fields.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class LocalizedDropdown : public engine::Component {
public:
    // The label shown in view mode.
    engine::Ref<engine::ui::Text> text;
    std::vector<std::string> options{"no-tell", "female", "male", "other"};
    engine::Ref<engine::ui::Dropdown> dropdown;
    // A localization key: what the label says before anything is chosen.
    std::string defaultText;

    virtual void InitializeOptions() {}
    virtual bool NeedsLocalization() { return true; }
    virtual bool HasEmptyValue() { return true; }
    virtual std::string GetOptionFromValue(const std::string& value) { return value; }
    // What the label shows for the option key at `index`.
    virtual std::string GetViewText(int index);

    // Index 0 selected, the label at its default text, the options made and offered.
    void InitializeAndFillOptions();
    // A key without a text is an error ("Localization error: missing string <key>").
    void FillOptions();
    // The selected option key ("" for the empty choice).
    std::string GetSelectedOption();
    int GetSelectedOptionIndex();
    // Selects the option equal to GetOptionFromValue(value); a value that is no option selects the
    // empty choice.
    void SetSelectedValueTo(const std::string& value);
    void SwitchToEditMode();
    void SwitchToViewMode();
    void UpdateLabel();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
