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
    // The first scene.
    std::string scene = "StartMenuScene";
    // The settings store and the per-user files; none: the platform's own folder.
    std::optional<std::string> dataDir;
    // A study-content document in place of the packaged one.
    std::optional<std::string> content;
    // The headless backend instead of the platform's own (a window, or the page).
    bool headless = false;
    engine::BackendOptions backend;
};

}  // namespace velmora
