#pragma once
// Plays a control's clip on one shared source, cutting off what that source was playing.
// Instance(): the registered player, else one found in the scenes, else one made from the
// packaged template "AudioManager" (or a bare object when there is none) named
// "AudioOneShotPlayer". A second player destroys its own object when it wakes.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class AudioOneShotPlayer : public engine::Component {
public:
    static AudioOneShotPlayer* Instance();

    void PlayOneShot(engine::AudioClipPtr clip);
    engine::AudioSource* source() const { return source_.Get(); }

protected:
    void Awake() override;

private:
    static inline engine::Ref<AudioOneShotPlayer> registered_;
    engine::Ref<engine::AudioSource> source_;
};
