/*
 * Hands each filled slot to the engine part that uses it and skips the empty ones. The two stores
 * are moved out, so their slots are empty afterwards, while the HTTP, audio and video objects stay
 * shared with this struct.
 */
#include "engine/backends/common/PlatformServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PersistentData.h"
#include "engine/video/VideoEngine.h"

namespace engine {

void PlatformServices::Install() {
    // The data folder before the store: the default store lives in it.
    if (dataFolder) PersistentData::SetBackend(std::move(dataFolder));
    if (keyValueStore) KeyValueStore::SetDefaultBackend(std::move(keyValueStore));
    if (http) Http::SetTransport(http);
    if (urlOpener) Application::SetUrlLauncher(urlOpener);
    if (opensUrls) Application::SetLaunchBrowser(true);
    if (audio) AudioEngine::SetOutput(audio);
    if (video) VideoEngine::SetDecoder(video);
}

}  // namespace engine
