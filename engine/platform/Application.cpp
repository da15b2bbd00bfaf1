/*
 * Keeps one process-wide record of facts about the running program and passes the backend's pause,
 * focus, quit and unload events on to subscribers. Everything lives in the single State behind
 * S(): setters overwrite a fact, getters return it, and subscriptions sit in one list per event.
 * RaisePause and RaiseFocus store the new fact before they call the handlers. An address to open
 * is recorded first, then checked by scheme and given to the plugged-in launcher or the platform
 * default. Nothing here takes a lock, so calls have to come from one thread at a time.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0.0.0"
#endif

namespace engine {
namespace {

template <class Handler>
struct Subscriber {
    int id;
    Handler handler;
};

// What ResetFacts restores: it assigns a fresh Facts{}, so a new fact needs its default written
// here.
struct Facts {
#ifdef __EMSCRIPTEN__
    int platform = Application::kWebPlayer;
#else
    int platform = Application::kLinuxPlayer;
#endif
    std::string version = VELMORA_VERSION;
    bool focused = true;
    bool paused = false;
    InternetReachability reachability = InternetReachability::ViaLocalArea;
    std::string absoluteUrl;
    std::string lastOpenedUrl;
    int openedUrls = 0;
    bool launchBrowser = false;
    bool quitRequested = false;
    int landscapeRequests = 0;
};

struct State {
    Facts facts;
    Application::UrlLauncher launcher;
    Application::LandscapeRequester landscape;
    std::vector<Subscriber<std::function<void(bool)>>> pause;
    std::vector<Subscriber<std::function<void(bool)>>> focus;
    std::vector<Subscriber<std::function<void()>>> quit;
    std::vector<Subscriber<std::function<void()>>> unload;
    // One counter serves all four lists, so an id names a single subscription and Unsubscribe need
    // not be told which event it was for.
    int nextId = 1;
#ifndef __EMSCRIPTEN__
    // Launched processes not yet reaped; each stays a zombie after it exits until ReapChildren
    // collects it.
    std::vector<pid_t> children;
#endif
};

// Built on first use, so a static initialiser in another source file can already subscribe or set
// facts.
State& S() {
    static State state;
    return state;
}

template <class Handler>
int Add(std::vector<Subscriber<Handler>>& list, Handler handler) {
    int id = S().nextId++;
    list.push_back({id, std::move(handler)});
    return id;
}

// A handler may subscribe or unsubscribe while it runs: call over a copy.
template <class Handler, class... Args>
void Raise(const std::vector<Subscriber<Handler>>& list, Args... args) {
    // A handler removed during the round is still called in this round, and one added during it is
    // first called in the next.
    auto copy = list;
    for (auto& entry : copy) entry.handler(args...);
}

std::string Scheme(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

#ifndef __EMSCRIPTEN__
void ReapChildren() {
    auto& children = S().children;
    // With WNOHANG, waitpid returns 0 only while the child still runs. A pid (it exited) or -1
    // (nothing to wait for) drops the entry.
    std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The address goes to xdg-open as one argument: no shell ever sees it.
bool LaunchWithXdgOpen(const std::string& url) {
    ReapChildren();
    // Local copies, because argv needs writable char pointers that stay valid through the spawn
    // call.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself. Zero means the process was started, not that a
    // browser has opened the address.
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("Application.OpenURL: cannot start xdg-open (error " + std::to_string(rc) + ")");
        return false;
    }
    S().children.push_back(pid);
    return true;
}
#endif

bool DefaultLauncher(const std::string& url) {
#ifdef __EMSCRIPTEN__
    (void)url;
    Log::Warning("Application.OpenURL: no browser launcher is plugged in");
    return false;
#else
    return LaunchWithXdgOpen(url);
#endif
}

}  // namespace

int Application::Platform() {
    return S().facts.platform;
}
void Application::SetPlatform(int platform) {
    S().facts.platform = platform;
}
std::string Application::Version() {
    return S().facts.version;
}
void Application::SetVersion(std::string_view version) {
    S().facts.version = std::string(version);
}
bool Application::IsFocused() {
    return S().facts.focused;
}
bool Application::IsPaused() {
    return S().facts.paused;
}
InternetReachability Application::Reachability() {
    return S().facts.reachability;
}
void Application::SetReachability(InternetReachability reachability) {
    S().facts.reachability = reachability;
}
std::string Application::AbsoluteURL() {
    return S().facts.absoluteUrl;
}
void Application::SetAbsoluteURL(std::string_view url) {
    S().facts.absoluteUrl = std::string(url);
}

bool Application::OpenURL(std::string_view url) {
    auto& facts = S().facts;
    facts.lastOpenedUrl = std::string(url);
    ++facts.openedUrls;
    // Recording alone counts as success. This comes before the scheme check, so with launching
    // disabled an address of any scheme returns true.
    if (!facts.launchBrowser) return true;
    // Anything else (file:, javascript:, a bare path, an option-like "-x") could open or run
    // local things; the game only ever links to web pages and mail.
    auto scheme = Scheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Warning("Application.OpenURL: not opening an address with scheme \"" + scheme +
                     "\": only http, https and mailto addresses are opened");
        return false;
    }
    auto& launcher = S().launcher;
    // An empty std::function tests false, so the platform default runs until SetUrlLauncher is
    // given a launcher.
    return launcher ? launcher(facts.lastOpenedUrl) : DefaultLauncher(facts.lastOpenedUrl);
}

std::string Application::LastOpenedURL() {
    return S().facts.lastOpenedUrl;
}
int Application::OpenedURLCount() {
    return S().facts.openedUrls;
}
void Application::SetLaunchBrowser(bool enabled) {
    S().facts.launchBrowser = enabled;
}
void Application::SetUrlLauncher(UrlLauncher launcher) {
    S().launcher = std::move(launcher);
}

bool Application::RequestLandscapeFullscreen() {
    // Counted even when no requester is set and the answer is false.
    ++S().facts.landscapeRequests;
    return S().landscape ? S().landscape() : false;
}
int Application::LandscapeRequestCount() {
    return S().facts.landscapeRequests;
}
void Application::SetLandscapeRequester(LandscapeRequester requester) {
    S().landscape = std::move(requester);
}

void Application::Quit() {
    // Only raises a flag; the quit handlers run when RaiseQuit is called.
    S().facts.quitRequested = true;
}
bool Application::QuitRequested() {
    return S().facts.quitRequested;
}

int Application::OnPause(std::function<void(bool)> handler) {
    return Add(S().pause, std::move(handler));
}
int Application::OnFocus(std::function<void(bool)> handler) {
    return Add(S().focus, std::move(handler));
}
int Application::OnQuit(std::function<void()> handler) {
    return Add(S().quit, std::move(handler));
}
int Application::OnPageUnload(std::function<void()> handler) {
    return Add(S().unload, std::move(handler));
}

// Searches every list, since the id does not tell the event. An unknown or already removed id
// changes nothing.
void Application::Unsubscribe(int id) {
    auto matches = [id](const auto& entry) { return entry.id == id; };
    auto& s = S();
    std::erase_if(s.pause, matches);
    std::erase_if(s.focus, matches);
    std::erase_if(s.quit, matches);
    std::erase_if(s.unload, matches);
}

void Application::RaisePause(bool paused) {
    // Stored before the handlers run, so one that asks IsPaused gets the new value.
    S().facts.paused = paused;
    Raise(S().pause, paused);
}

void Application::RaiseFocus(bool focused) {
    S().facts.focused = focused;
    Raise(S().focus, focused);
}

void Application::RaiseQuit() {
    Raise(S().quit);
}
void Application::RaisePageUnload() {
    Raise(S().unload);
}

void Application::ResetFacts() {
    // Also clears a pending quit request and turns launching off again. The two callbacks lie
    // outside Facts and are dropped separately.
    S().facts = Facts{};
    S().launcher = nullptr;
    S().landscape = nullptr;
}

}  // namespace engine
