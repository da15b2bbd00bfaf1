#pragma once
// What the game starts with, on every backend: the desktop fills it from the command line
// (LaunchOptions::Parse), the browser from its page (WebMain). GameStartup and the backend read
// only this.
#include <optional>
#include <string>

#include "engine/backends/common/BackendOptions.h"

namespace velmora {

struct StartupConfiguration {
    // Every service of the maker's platform at one server, "http(s)://host[:port]"; none: the
    // settings' hosts (or $VELMORA_PLATFORM_URL).
    std::optional<std::string> platform;
    // The launch parameters a page address would carry, "m=…&r=…&pid=…"; none: $VELMORA_QUERY
    // (the browser reads its own page's query whatever this says).
    std::optional<std::string> query;
    // The first scene when the game starts without signing in.
    std::string scene = "StartMenuScene";
    // The scene was asked for (--scene, "scene="): the game starts there without signing in,
    // unless `signin` asks for a sign-in.
    bool sceneGiven = false;
    // How this run signs in, in place of the settings' sign-in types: "wp" (the sign-in panel),
    // "anon" (anonymously), "mturk" (the panel-worker screen) or "none" (straight into `scene`). None: the
    // settings choose.
    std::optional<std::string> signin;
    // A panel-worker build may bind the launch-parameter login to start-up: a participant arriving
    // with a "pid" is signed in by it and goes straight to the consent forms. Off unless the build
    // (or --pid-login) asks.
    bool launchParameterLogin = false;
    // The settings store and the per-user files; none: the platform's own folder.
    std::optional<std::string> dataDir;
    // A study-content document in place of the packaged one.
    std::optional<std::string> content;
    // The headless backend instead of the platform's own (a window, or the page).
    bool headless = false;
    engine::BackendOptions backend;
};

}  // namespace velmora
