#pragma once
// Selectable: the base of the controls (button, toggle, slider, scroll bar, dropdown, input
// field). It knows its state and shows it by tinting its target graphic:
//
//   Disabled     not interactable (its own flag, or a canvas group above that is not)
//   Pressed      the primary pointer went down on it and is not up yet
//   Selected     it is the event system's selected object (after a click, Tab, or Select())
//   Highlighted  the pointer is over it
//   Normal       otherwise
//
// Navigation finds the neighbour in a direction: explicitly set, or automatically the nearest
// interactable selectable that way (FindSelectableOnUp etc.).
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

class Graphic;
class Selectable;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color selectedColor = Color::FromBytes(245, 245, 245);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    void Fields(FieldVisitor& visitor);
};

enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
ENGINE_ENUM_NAMES(NavigationMode, {NavigationMode::None, "None"}, {NavigationMode::Horizontal, "Horizontal"},
                  {NavigationMode::Vertical, "Vertical"}, {NavigationMode::Automatic, "Automatic"},
                  {NavigationMode::Explicit, "Explicit"})

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    void Fields(FieldVisitor& visitor);
};

enum class Transition { None = 0, ColorTint = 1 };
ENGINE_ENUM_NAMES(Transition, {Transition::None, "None"}, {Transition::ColorTint, "ColorTint"})

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
ENGINE_ENUM_NAMES(SelectionState, {SelectionState::Normal, "Normal"},
                  {SelectionState::Highlighted, "Highlighted"}, {SelectionState::Pressed, "Pressed"},
                  {SelectionState::Selected, "Selected"}, {SelectionState::Disabled, "Disabled"})

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    Navigation navigation;

    Selectable() = default;
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    // Makes it the selected object.
    void Select();
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }

    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    // The nearest interactable selectable in a world direction (automatic navigation).
    Selectable* FindSelectable(Vector2 direction) const;

    // Enabled selectables on active objects, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    // Overrides call these first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Shows the current state (at once, or fading over colors.fadeDuration).
    void UpdateVisualState(bool instant);
    // Called when the shown state changes.
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    SelectionState shownState_ = SelectionState::Normal;
    bool registered_ = false;
};

}  // namespace engine::ui
