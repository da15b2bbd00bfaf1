#pragma once
// Audio values animated by the tween layer; each tween is linked to its source and dies with it.
//
//   AudioTweens::Fade(*musicPlayer, 0.2f, 10.0f).SetEase(Ease::InOutExpo);
//   AudioTweens::SetFloat(AudioMixer::Master(), "SFXLevel", -80.0f, 2.0f);
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace engine::AudioTweens {

Tween Fade(AudioSource& source, float volume, float seconds);
Tween Pitch(AudioSource& source, float pitch, float seconds);
// An exposed mixer parameter to `decibels`.
Tween SetFloat(AudioMixer& mixer, std::string parameter, float decibels, float seconds);

}  // namespace engine::AudioTweens
