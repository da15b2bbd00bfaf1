#pragma once
// Names the start menu's component types for layout documents: "MainMenu", "TopPanel",
// "MenuChangeButton", "HomeMenuButton", "LevelSelection", "LevelButton", "StartGameButton",
// "OptionsMenu", "SplashScreen", "UIFade", "RectTranZoom", "Splash", "RotatingBackground",
// "LogoutButton", "TmpLoginButton", the kitchen's "NavigationBar", "NavigationScrollRect" and
// "ScreenCapture", and the links "UrlButton" and "QuerritUrlButton". Called once at start-up
// (again is harmless).
class MenuComponents {
public:
    static void Register();
};
