#pragma once
// AudioSource: plays clips through a mixer group. Its own clip (Play, PlayDelayed, Stop; looping
// when `loop`) and any number of one-shots on top (PlayOneShot, at a scale of the volume; Stop
// ends them too). Volume and pitch act on whatever is playing; pitch also changes speed.
//
// Layout fields: "clip" (a name of the clip library), "volume", "pitch", "loop", "playOnAwake",
// "output" (group: "sfx", "music", "menu_music", "ui"; the clip's group when left out).
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    AudioGroup output = AudioGroup::SFX;

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // The own clip is playing or waiting for its delay, or a one-shot is playing.
    bool isPlaying() const;
    // Seconds into the own clip.
    double time() const { return main_.position; }

    // The most recent output samples of `channel` (the own clip and one-shots, at the source's
    // volume, before the mixer), oldest first; zeros where nothing plays.
    void GetOutputData(std::span<float> samples, int channel) const;

    void Fields(FieldVisitor& visitor) override;

    // AudioEngine's side: moves on by `seconds` of real time, adding the sound into `out`
    // (stereo frames at `rate`, null: time only) at `gain` (the group's).
    void Render(float* out, long frames, int rate, float gain);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0.0;
        double delay = 0.0;
        float scale = 1.0f;
        bool playing = false;
        bool looping = false;
        bool started = false;  // recorded once its delay ran out
        bool oneShot = false;
    };
    void StartVoice(Voice& voice);
    // Advances one voice by `seconds`; false when it ended.
    bool Step(Voice& voice, double seconds);
    float Output(const Voice& voice, double at, int channel) const;

    std::string clipName_;
    std::string outputName_;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
