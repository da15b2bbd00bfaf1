#pragma once
// The platform services a backend installs before the game starts: one slot each, the same list
// on every backend. A backend fills the slots it provides; an empty slot leaves the engine's
// default in place (named with each slot), so a backend that fills none still runs the game.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/net/Http.h"
#include "engine/platform/KeyValueBackend.h"
#include "engine/platform/PersistentDataBackend.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

struct PlatformServices {
    // The settings store. Default: the JSON file in the data folder (KeyValueStore::DefaultFile).
    std::unique_ptr<KeyValueBackend> keyValueStore;
    // The persistent data folder. Default: files under PersistentData::DataPath().
    std::unique_ptr<PersistentDataBackend> dataFolder;
    // Requests to the platform, polled once per frame. Default: none (every request answers a
    // network error "no HTTP transport installed").
    std::shared_ptr<HttpTransport> http;
    // Real time in seconds (any origin, never going back): the frame time is its difference from
    // one frame to the next. Default: none, every frame lasts the options' fixed step.
    std::function<double()> clock;
    // How Application::OpenURL reaches a browser, and whether it does at all. Default: the
    // system's launcher, and addresses are only recorded.
    std::function<bool(const std::string& url)> urlOpener;
    bool opensUrls = false;
    // Where the mixed sound goes, and how clip files are decoded. Default: the silent output
    // (time passes, nothing is heard).
    std::shared_ptr<AudioOutput> audio;
    // How films are opened, decoded and shown. Default: the headless decoder (films keep their
    // real length and frame count; no pictures, no sound).
    std::shared_ptr<VideoDecoder> video;

    // Puts every filled slot in place (the clock goes to the frame loop, BackendLoop::Start).
    void Install();
};

}  // namespace engine
