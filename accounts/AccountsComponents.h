#pragma once
// Names the sign-in panel's component types for layout documents ("Auth", "ScreenSwitcher",
// "StatusView", "LoaderPanel", "LoadSymbol", "LoginView", "ButtonStyle", "TextButton",
// "Underline", "Logo", "LoginFlowBackButton", "ScreenScale", "CanvasScalerAutomaticMatch",
// "RememberMeListener", "WebGLPasteField", "PastableBtn") and makes the sign-in service's static
// operations known by name (Auth::RegisterModule). Called once at start-up (again is harmless).
namespace Orv::Authentication {

class AccountsComponents {
public:
    static void Register();
};

}  // namespace Orv::Authentication
