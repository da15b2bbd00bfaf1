#include "accounts/LocalizedDropdown.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "accounts/AuthText.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

void LocalizedDropdown::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("text", text);
    v.Field("options", options);
    v.Field("dropdown", dropdown);
    v.Field("defaultText", defaultText);
}

void LocalizedDropdown::Awake() {
    const engine::Ref<LocalizedDropdown> self(this);
    if (auto* d = dropdown.Get())
        d->onValueChanged.AddListener([self](int) {
            if (auto* me = self.Get()) me->UpdateLabel();
        });
}

std::string LocalizedDropdown::GetViewText(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return "";
    const std::string& key = options[static_cast<std::size_t>(index)];
    return NeedsLocalization() ? AuthText::Get(key) : key;
}

void LocalizedDropdown::InitializeAndFillOptions() {
    if (auto* d = dropdown.Get()) d->SetValueWithoutNotify(0);
    if (auto* label = text.Get()) label->SetText(defaultText.empty() ? "" : AuthText::Get(defaultText));
    InitializeOptions();
    FillOptions();
}

void LocalizedDropdown::FillOptions() {
    engine::ui::Dropdown* d = dropdown.Get();
    if (!d) return;
    std::vector<std::string> choices;
    if (HasEmptyValue()) choices.emplace_back();
    const bool localize = NeedsLocalization();
    for (const std::string& key : options) {
        if (!localize) {
            choices.push_back(key);
            continue;
        }
        const std::optional<std::string> shown = Localization::GetLocalizedText(key);
        if (!shown) throw std::runtime_error("Localization error: missing string " + key);
        choices.push_back(*shown);
    }
    const int selected = d->value();
    d->ClearOptions();
    d->AddOptions(choices);
    d->SetValueWithoutNotify(std::clamp(selected, 0, std::max(0, static_cast<int>(choices.size()) - 1)));
    d->RefreshShownValue();
}

std::string LocalizedDropdown::GetSelectedOption() {
    int index = GetSelectedOptionIndex();
    if (HasEmptyValue()) {
        if (index == 0) return "";
        --index;
    }
    if (index < 0 || index >= static_cast<int>(options.size())) return "";
    return options[static_cast<std::size_t>(index)];
}

int LocalizedDropdown::GetSelectedOptionIndex() {
    const engine::ui::Dropdown* d = dropdown.Get();
    return d ? d->value() : 0;
}

void LocalizedDropdown::SetSelectedValueTo(const std::string& value) {
    const std::string option = GetOptionFromValue(value);
    const auto it = std::find(options.begin(), options.end(), option);
    const int index = it == options.end() ? -1 : static_cast<int>(it - options.begin());
    // The choices are shifted by one behind the empty choice; without one an unknown value
    // falls back to the first choice.
    const int choice = HasEmptyValue() ? index + 1 : std::max(index, 0);
    if (auto* d = dropdown.Get()) {
        d->SetValueWithoutNotify(choice);
        d->RefreshShownValue();
    }
    UpdateLabel();
}

void LocalizedDropdown::UpdateLabel() {
    engine::ui::Text* label = text.Get();
    if (!label) return;
    int index = GetSelectedOptionIndex();
    if (HasEmptyValue()) {
        if (index == 0) {
            label->SetText("");
            return;
        }
        --index;
    }
    label->SetText(GetViewText(index));
}

void LocalizedDropdown::SwitchToEditMode() {
    if (auto* label = text.Get()) label->gameObject()->SetActive(false);
    if (auto* d = dropdown.Get()) d->gameObject()->SetActive(true);
}

void LocalizedDropdown::SwitchToViewMode() {
    UpdateLabel();
    if (auto* label = text.Get()) label->gameObject()->SetActive(true);
    if (auto* d = dropdown.Get()) d->gameObject()->SetActive(false);
}

}  // namespace Orv::Authentication
