#include "kitchen/audio/VolumeFollowRadio.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/audio/AudioManager.h"
#include "kitchen/audio/Radio.h"

namespace Game::Scripts::V2 {

void VolumeFollowRadio::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("musicPlayer", musicPlayer);
    visitor.Field("radioObject", radioObject);
}

void VolumeFollowRadio::Awake() {
    if (!radioObject.Get()) radioObject = engine::FindFirstObjectByType<Radio>();
}

void VolumeFollowRadio::Start() {
    // The manager makes its sources when it wakes: by now they exist.
    if (!musicPlayer.Get())
        if (auto* manager = engine::FindFirstObjectByType<AudioManager>()) musicPlayer = manager->MusicPlayer;
}

// The engine has one frame step for everything; the pulse follows it.
void VolumeFollowRadio::Update() {
    auto* music = musicPlayer.Get();
    auto* radio = radioObject.Get();
    if (!music || !radio) return;
    music->GetOutputData(samples, 0);
    float s = 0.0f;
    for (float v : samples) s += v * v;
    auto* t = radio->transform();
    oldScale = t->localScale();
    newScale = engine::Vector3(0.7f + 0.1f * s, 0.7f + 0.1f * s, 0.0f);
    t->SetLocalScale(oldScale + (newScale - oldScale) * 0.3f);
}

}  // namespace Game::Scripts::V2
