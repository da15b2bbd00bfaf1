#pragma once
// Facts about the running application and the notifications a backend raises: pause, focus,
// quit and page unload. Backends set the facts they know (the browser: platform 17 and the
// hosting page's address; desktop: the address from --query) and call the Raise functions.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class InternetReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

class Application {
public:
    // The engine's run-time platform numbers that this game runs on.
    static constexpr int kLinuxPlayer = 13;
    static constexpr int kWebPlayer = 17;

    static int Platform();
    static void SetPlatform(int platform);
    static std::string Version();
    static void SetVersion(std::string_view version);
    static bool IsFocused();
    static bool IsPaused();
    static InternetReachability Reachability();
    static void SetReachability(InternetReachability reachability);
    // The full address of the page that hosts the game; empty outside the browser unless set.
    static std::string AbsoluteURL();
    static void SetAbsoluteURL(std::string_view url);

    // Records the address, then hands it to the system browser if launching is enabled (the
    // desktop app enables it; tests and headless runs only record). Only http, https and mailto
    // addresses are launched. True when recorded (and launched, if enabled).
    static bool OpenURL(std::string_view url);
    static std::string LastOpenedURL();
    static int OpenedURLCount();
    static void SetLaunchBrowser(bool enabled);
    // Replaces how an address reaches the browser (the browser backend opens a new tab).
    using UrlLauncher = std::function<bool(const std::string& url)>;
    static void SetUrlLauncher(UrlLauncher launcher);

    // Quit asks the frame loop to stop; the backend then calls RaiseQuit before it exits.
    // Asks the browser for the whole screen held sideways (fullscreen, then an orientation lock
    // where it allows one); false where nothing can do that (the desktop, a refusing browser).
    using LandscapeRequester = std::function<bool()>;
    static bool RequestLandscapeFullscreen();
    static int LandscapeRequestCount();
    static void SetLandscapeRequester(LandscapeRequester requester);

    static void Quit();
    static bool QuitRequested();

    static int OnPause(std::function<void(bool paused)> handler);
    static int OnFocus(std::function<void(bool focused)> handler);
    static int OnQuit(std::function<void()> handler);
    static int OnPageUnload(std::function<void()> handler);
    static void Unsubscribe(int id);

    static void RaisePause(bool paused);
    static void RaiseFocus(bool focused);
    static void RaiseQuit();
    static void RaisePageUnload();

    // Facts back to their defaults (subscriptions stay: the settings store's save-on-quit is one).
    static void ResetFacts();
};

}  // namespace engine
