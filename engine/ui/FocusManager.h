#pragma once
// FocusManager: Tab moves the selection to the next control of its part of the UI, Shift+Tab to
// the previous one (wrapping around). The order is `order` when given, else the reading order of
// the interactable controls below this object: top to bottom, then left to right. Controls that
// are inactive or not interactable (a hidden panel's) are skipped.
//
// A modal manager (a dialog over the screen) takes Tab first, see `modal`.
//
// A move by Tab shows the focus ring (see FocusRing); a pointer press hides it.
//
// Holding Tab repeats the move. A manager acts when the selected object is one of its controls, or when
// nothing is selected (the manager enabled first then); a selection that no manager walks any more
// (its panel closed) counts as none. An input field it selects starts editing.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

class Selectable;

class FocusManager : public Component {
public:
    std::vector<Ref<Selectable>> order;
    bool wrapAround = true;
    // A dialog's manager: while it has anything to select, Tab stays among its controls (from
    // wherever the selection is) and every other manager leaves the key alone.
    bool modal = false;

    FocusManager() = default;
    ~FocusManager() override;

    // The controls Tab walks now, in order.
    std::vector<Selectable*> TabOrder() const;
    // Selects the next (or previous) control; false when there is none to go to.
    bool MoveFocus(bool backwards);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace engine::ui
