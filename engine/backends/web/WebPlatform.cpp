/*
 * Carries facts and events between the page and the engine's Application and Device. Install
 * redirects the log to the browser console, sets the address, reachability and device facts, and
 * last asks the page to install its side. From then on the page reports changes through the extern
 * "C" functions. Visibility and focus reports are compared with Application's current state, so
 * that repeated ones raise nothing.
 */
#include "engine/backends/web/WebPlatform.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/backends/web/WebJs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "nlohmann/json.hpp"

namespace engine {
namespace {

// Takes ownership of a string the page allocated with malloc, hence free and not delete. Null
// gives an empty string.
std::string Take(char* text) {
    if (!text) return {};
    std::string out(text);
    std::free(text);
    return out;
}

bool& Installed() {
    static bool installed = false;
    return installed;
}

// Missing or malformed JSON leaves Device untouched: a null answer becomes "", which the parser
// rejects by throwing.
void DeviceFacts() {
    nlohmann::json info;
    try {
        info = nlohmann::json::parse(Take(velmora_device_info()));
    } catch (const std::exception&) {
        return;
    }
    std::string agent = info.value("userAgent", std::string());
    if (!agent.empty()) Device::SetOperatingSystem(agent);
    bool touch = info.value("touch", false);
    Device::SetTouchSupported(touch);
    Device::SetType(info.value("mobile", false) ? DeviceType::Handheld : DeviceType::Desktop);
    // Sizes arrive in CSS pixels. A 390 by 844 screen at ratio 3 is set as 1170 by 2532 at 288
    // dots per inch.
    double ratio = info.value("pixelRatio", 1.0);
    int width = info.value("width", 0), height = info.value("height", 0);
    // Until the canvas reports its own size: the screen in device pixels.
    if (width > 0 && height > 0)
        Device::SetScreen(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
                          static_cast<float>(96.0 * ratio));
}

// A handler's exception must not escape into the page's event callback (it would abort the module).
void Guarded(const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    }
}

}  // namespace

// The page knows only online or offline, so ViaLocalArea stands for any kind of connection.
void WebPlatform::RefreshReachability() {
    Application::SetReachability(velmora_page_online() ? InternetReachability::ViaLocalArea
                                                       : InternetReachability::NotReachable);
}

void WebPlatform::Install() {
    if (Installed()) return;
    Installed() = true;
    // The console shows severities; the default stderr echo would make every line a warning.
    Log::SetEchoToStderr(false);
    // Added before the facts are read, so that lines logged during those steps already reach the
    // console.
    Log::AddHook([](LogSeverity severity, const std::string& line) {
        velmora_page_console(static_cast<int>(severity), line.c_str());
    });
    Application::SetPlatform(Application::kWebPlayer);
    Application::SetAbsoluteURL(Take(velmora_page_url()));
    RefreshReachability();
    DeviceFacts();
    // Comes last, so that page events find the address and device facts in place.
    velmora_page_install();
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_web_on_visibility(int hidden) {
    // A hidden tab gets no animation frames: the game is paused and not in front.
    bool paused = hidden != 0;
    // Hiding raises pause and then loss of focus. Showing the page again ends only the pause;
    // focus returns through velmora_web_on_focus.
    engine::Guarded("Pause", [paused] {
        if (engine::Application::IsPaused() != paused) engine::Application::RaisePause(paused);
        if (paused && engine::Application::IsFocused()) engine::Application::RaiseFocus(false);
    });
}

EMSCRIPTEN_KEEPALIVE void velmora_web_on_focus(int focused) {
    engine::Guarded("Focus", [focused] {
        // A blur that follows hiding finds focus already false and is dropped, so the game hears
        // of the loss once.
        if (engine::Application::IsFocused() != (focused != 0)) engine::Application::RaiseFocus(focused != 0);
    });
}

EMSCRIPTEN_KEEPALIVE void velmora_web_on_unload() {
    engine::Guarded("Page unload", [] { engine::Application::RaisePageUnload(); });
}

// Uses the value the event brought, where RefreshReachability asks the page again.
EMSCRIPTEN_KEEPALIVE void velmora_web_on_online(int online) {
    engine::Application::SetReachability(online ? engine::InternetReachability::ViaLocalArea
                                                : engine::InternetReachability::NotReachable);
}
}
