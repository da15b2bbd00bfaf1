#pragma once
// Gives the UI components their names for layout documents: "RectTransform", "Canvas",
// "CanvasScaler", "CanvasGroup", "Image", "Text", "RectMask2D", "Button", "Toggle", "ToggleGroup",
// "Slider", "Scrollbar", "ScrollRect", "Dropdown", "DropdownItem", "InputField", "InputFieldCaret",
// "EventTrigger", "FocusManager", "ButtonThatOpensUrl", "SafeArea", "PortraitLayout". Call once at start-up
// (again is harmless).
namespace engine::ui {

class UIComponents {
public:
    static void Register();
};

}  // namespace engine::ui
