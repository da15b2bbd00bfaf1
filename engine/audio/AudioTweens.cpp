/*
 * Builds tweens on audio values by handing the tween layer a getter, a setter, a target and a
 * duration. Fade and Pitch pass the source with plain functions for one field; SetFloat has no
 * source to pass and reaches the mixer through lambdas, by parameter name.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/tween/SceneTweens.h"

namespace engine::AudioTweens {

namespace {

float VolumeOf(const AudioSource& s) {
    return s.volume;
}
void SetVolume(AudioSource& s, float v) {
    s.volume = v;
}
float PitchOf(const AudioSource& s) {
    return s.pitch;
}
void SetPitch(AudioSource& s, float v) {
    s.pitch = v;
}

}  // namespace

Tween Fade(AudioSource& source, float volume, float seconds) {
    // A volume is heard, not seen: reduced motion leaves it alone.
    return Tweens::To(source, &VolumeOf, &SetVolume, volume, seconds).SetMotion(false);
}

Tween Pitch(AudioSource& source, float pitch, float seconds) {
    return Tweens::To(source, &PitchOf, &SetPitch, pitch, seconds).SetMotion(false);
}

Tween SetFloat(AudioMixer& mixer, std::string parameter, float decibels, float seconds) {
    AudioMixer* m = &mixer;  // the mixer lives for the whole run
    // Both lambdas hold their own copy of the name, since they outlive this call.
    return Tweens::To<float>(
        [m, parameter] {
            float v = 0.0f;
            m->GetFloat(parameter, v);
            return v;
        },
        [m, parameter](const float& v) { m->SetFloat(parameter, v); }, decibels, seconds);
}

}  // namespace engine::AudioTweens
