/*
 * Gives callers one shared player, made on first use. Instance and Awake both fill registered_,
 * and PlayOneShot uses the source that Awake found or added.
 */
#include "audio/AudioOneShotPlayer.h"

#include "engine/platform/Resources.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"

AudioOneShotPlayer* AudioOneShotPlayer::Instance() {
    if (auto* p = registered_.Get()) return p;
    if (auto* found = engine::FindFirstObjectByType<AudioOneShotPlayer>()) {
        registered_ = found;
        return found;
    }
    engine::SceneObject* object = nullptr;
    if (engine::Resources::Exists("AudioManager"))
        object = engine::Instantiate(engine::Prefab::Load("AudioManager"));
    if (!object) object = engine::SceneObject::Create("AudioOneShotPlayer");
    object->SetName("AudioOneShotPlayer");
    auto* player = object->AddComponent<AudioOneShotPlayer>();
    registered_ = player;
    return player;
}

void AudioOneShotPlayer::Awake() {
    // Get gives null once an earlier player is gone, so a later one can register in its place;
    // only a living other player makes this one give way.
    if (auto* other = registered_.Get(); other && other != this) {
        engine::Destroy(gameObject());
        return;
    }
    registered_ = this;
    source_ = GetComponent<engine::AudioSource>();
    if (!source_.Get()) {
        auto* s = gameObject()->AddComponent<engine::AudioSource>();
        s->output = engine::AudioGroup::UI;
        source_ = s;
    }
}

void AudioOneShotPlayer::PlayOneShot(engine::AudioClipPtr clip) {
    auto* s = source_.Get();
    // A null clip returns before the source is touched, so the sound now playing goes on.
    if (!s || !clip) return;
    s->clip = std::move(clip);
    s->Play();
}
