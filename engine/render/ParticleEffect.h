#pragma once
// ParticleEffect: a simple emitter. While playing it emits `rateOverTime` particles a second
// (plus `burstCount` at the start of each cycle) from its object's position, in a cone of
// `spread` degrees around `direction`; each lives `startLifetime` seconds, moves at `startSpeed`
// under `gravity`, and goes from startSize/startColor to endSize/endColor. Stop ends emission and
// lets the living particles finish. The same seed and the same frames give the same particles.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Math.h"

namespace engine {

class ParticleEffect : public Renderer {
public:
    struct Particle {
        Vector2 position;  // world
        Vector2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    Picture sprite;  // none: a soft disc
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float rateOverTime = 10.0f;
    int burstCount = 0;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    float endSize = 0.1f;
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Vector2 gravity;
    float direction = 90.0f;  // degrees, 90 = up
    float spread = 30.0f;     // degrees, the whole cone
    int maxParticles = 200;
    int seed = 1;

    ParticleEffect() = default;

    void Play();
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Pause();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    void Clear();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the effect (the frame's Update calls it with the frame time).
    void Simulate(float seconds);

    void Fields(FieldVisitor& visitor) override;
    RectF bounds() const override;
    void Collect(const CameraView& view, DrawList& out) override;

    void SetSprite(std::string_view resourcePath);

protected:
    void Start() override;
    void Update() override;

private:
    float Random01();
    void EmitOne();

    std::vector<Particle> particles_;
    std::uint32_t rng_ = 0;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool burstDone_ = false;
    std::string spritePath_;
};

}  // namespace engine
