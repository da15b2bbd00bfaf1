/*
 * Ties the names used in layout documents to component classes by filling the component registry
 * in one pass. The sound and video groups add their own types first, then the menu classes follow,
 * one entry apiece. The names are string literals, so renaming a class leaves its layout name as
 * it was until the literal is changed too. A new menu component needs both its include and an
 * entry below.
 */
#include "menus/MenuComponents.h"

#include "audio/SoundComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/video/VideoComponents.h"
#include "menus/EULogoButton.h"
#include "menus/HomeMenuButton.h"
#include "menus/InfoPanelButton.h"
#include "menus/InfoVideoButton.h"
#include "menus/InfoVideoPlayer.h"
#include "menus/LevelButton.h"
#include "menus/LevelSelection.h"
#include "menus/LogoutButton.h"
#include "menus/MainMenu.h"
#include "menus/MenuChangeButton.h"
#include "menus/NavigationBar.h"
#include "menus/NavigationScrollRect.h"
#include "menus/OnboardingVideoButton.h"
#include "menus/OptionsMenu.h"
#include "menus/OstrelUrlButton.h"
#include "menus/PlayButton.h"
#include "menus/ProfileMenuButton.h"
#include "menus/QuerritUrlButton.h"
#include "menus/RectTranZoom.h"
#include "menus/RotatingBackground.h"
#include "menus/ScoresVideoButton.h"
#include "menus/ScreenCapture.h"
#include "menus/Splash.h"
#include "menus/SplashScreen.h"
#include "menus/StartGameButton.h"
#include "menus/SunburstRays.h"
#include "menus/SurveyLink.h"
#include "menus/TmpLoginButton.h"
#include "menus/TopPanel.h"
#include "menus/UIFade.h"
#include "menus/UrlButton.h"
#include "menus/VelmoraLogoUrlButton.h"

// Has no guard flag of its own, so a second call goes through every registration again.
void MenuComponents::Register() {
    using engine::ComponentRegistry;
    // The options panel's volume sliders and the menu audio manager.
    SoundComponents::Register();
    // The film panel's player and picture.
    engine::VideoComponents::Register();
    ComponentRegistry::Register<MainMenu>("MainMenu");
    ComponentRegistry::Register<ProfileMenuButton>("ProfileMenuButton");
    ComponentRegistry::Register<TopPanel>("TopPanel");
    // PlayButton below extends this class and its click; each has its own entry, so a layout picks
    // one or the other by name.
    ComponentRegistry::Register<MenuChangeButton>("MenuChangeButton");
    ComponentRegistry::Register<HomeMenuButton>("HomeMenuButton");
    // The page builds its buttons from a LevelButton template in the layout, so it relies on the
    // next entry as well.
    ComponentRegistry::Register<LevelSelection>("LevelSelection");
    ComponentRegistry::Register<LevelButton>("LevelButton");
    ComponentRegistry::Register<StartGameButton>("StartGameButton");
    ComponentRegistry::Register<OptionsMenu>("OptionsMenu");
    ComponentRegistry::Register<SplashScreen>("SplashScreen");
    ComponentRegistry::Register<UIFade>("UIFade");
    ComponentRegistry::Register<RectTranZoom>("RectTranZoom");
    ComponentRegistry::Register<Splash>("Splash");
    ComponentRegistry::Register<RotatingBackground>("RotatingBackground");
    ComponentRegistry::Register<SunburstRays>("SunburstRays");
    ComponentRegistry::Register<LogoutButton>("LogoutButton");
    ComponentRegistry::Register<TmpLoginButton>("TmpLoginButton");
    // The bar and the strip hold references to each other, so a layout with a working strip names
    // both.
    ComponentRegistry::Register<NavigationBar>("NavigationBar");
    ComponentRegistry::Register<NavigationScrollRect>("NavigationScrollRect");
    ComponentRegistry::Register<ScreenCapture>("ScreenCapture");
    ComponentRegistry::Register<UrlButton>("UrlButton");
    ComponentRegistry::Register<QuerritUrlButton>("QuerritUrlButton");
    ComponentRegistry::Register<VelmoraLogoUrlButton>("VelmoraLogoUrlButton");
    // Adds two project name fields to those of UrlButton and works out the link itself when it
    // starts.
    ComponentRegistry::Register<OstrelUrlButton>("OstrelUrlButton");
    ComponentRegistry::Register<SurveyLink>("SurveyLink");
    ComponentRegistry::Register<EULogoButton>("EULogoButton");
    ComponentRegistry::Register<InfoPanelButton>("InfoPanelButton");
    ComponentRegistry::Register<InfoVideoPlayer>("InfoVideoPlayer");
    ComponentRegistry::Register<InfoVideoButton>("InfoVideoButton");
    ComponentRegistry::Register<OnboardingVideoButton>("OnboardingVideoButton");
    ComponentRegistry::Register<ScoresVideoButton>("ScoresVideoButton");
    ComponentRegistry::Register<PlayButton>("PlayButton");
}
