#pragma once
// Dropdown: shows the chosen option in captionText; a click opens the list of options over
// everything else, a click on an option chooses it (onValueChanged) and closes the list, a click
// anywhere else closes it unchanged.
//
// The list is a copy of `template` (an inactive child laid out below the dropdown, holding a
// scroll view whose content has one item: a Toggle with a DropdownItem). Without one, the
// dropdown builds a plain one the first time it is needed; either way the list's scroll view is
// the template's ScrollRect (its scrollSensitivity, for instance, applies to the open list).
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Image;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;

struct OptionData {
    std::string text;
    // Resource path of a picture shown with the text (may be empty).
    std::string image;

    void Fields(FieldVisitor& visitor);
};

// One item of an open list (and of the template): its label, picture and toggle.
class DropdownItem : public Component {
public:
    Ref<Text> text;
    Ref<Image> image;
    Ref<Toggle> toggle;

    DropdownItem() = default;
    void Fields(FieldVisitor& visitor) override;
};

class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    UIEvent<int> onValueChanged;

    Dropdown() = default;

    int value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    // Shows the chosen option's text and picture in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list (null when closed).
    SceneObject* list() const { return list_.Get(); }
    // The template, built if there is none yet.
    RectTransform* GetOrBuildTemplate();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void OnSelectItem(int index);
    RectTransform* BuildTemplate();

    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace engine::ui
