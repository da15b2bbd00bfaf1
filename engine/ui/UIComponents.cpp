/*
 * Ties the UI component classes to the names by which the component registry knows them. The one
 * function is a flat list of registrations that holds no state of its own and hands each pair of
 * class and name to ComponentRegistry. A class left off the list gets no name from this code.
 */
#include "engine/ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonThatOpensUrl.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PortraitLayout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

// Each name is a string written separately from its class, so renaming a class leaves its name as
// it was, while editing a string changes what layout documents have to say. A new component needs
// its declaration included above and a line here.
void UIComponents::Register() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Scrollbar>("Scrollbar");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<Dropdown>("Dropdown");
    // DropdownItem has no include of its own above; its declaration arrives through another of the
    // headers, as does that of InputFieldCaret.
    ComponentRegistry::Register<DropdownItem>("DropdownItem");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<InputFieldCaret>("InputFieldCaret");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<FocusManager>("FocusManager");
    ComponentRegistry::Register<ButtonThatOpensUrl>("ButtonThatOpensUrl");
    ComponentRegistry::Register<SafeArea>("SafeArea");
    ComponentRegistry::Register<PortraitLayout>("PortraitLayout");
}

}  // namespace engine::ui
