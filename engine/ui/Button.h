#pragma once
// Button: runs its onClick listeners when clicked with the primary pointer button, or submitted
// (Return / Space) while selected, if it is interactable.
//
//     button->onClick.RemoveAllListeners();
//     button->onClick.AddListener([this] { Close(); });
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    Button() = default;

    // Clicks it from code (as if the player had, if it is active and interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
};

}  // namespace engine::ui
