/*
 * Runs a particle emitter on the CPU. Play arms a cycle, and Update passes the frame time to
 * Simulate, which moves the living particles, removes the expired ones and then emits new ones.
 * Emission draws its angles from a seeded generator, so the order of calls decides the result.
 * Collect turns the survivors into one sprite command each, with size and colour taken from their
 * age.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

void ParticleEffect::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    // The visitor sees the path, not the picture. If it leaves the path alone the current picture
    // stays; if it writes another, that one is loaded.
    spritePath_ = sprite.path();
    v.Field("sprite", spritePath_);
    if (spritePath_ != sprite.path()) SetSprite(spritePath_);
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("rateOverTime", rateOverTime);
    v.Field("burstCount", burstCount);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("endSize", endSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("gravity", gravity);
    v.Field("direction", direction);
    v.Field("spread", spread);
    v.Field("maxParticles", maxParticles);
    v.Field("seed", seed);
}

void ParticleEffect::SetSprite(std::string_view resourcePath) {
    sprite = resourcePath.empty() ? Picture{} : Picture::Load(resourcePath);
}

void ParticleEffect::Start() {
    if (playOnAwake && !playing_) Play();
}

void ParticleEffect::Update() {
    Simulate(Time::deltaTime());
}

void ParticleEffect::Play() {
    // Resuming keeps the cycle time, the carry and the burst state; only a fresh start resets
    // them.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    // Seeded only while the state is zero, so playing again after Stop continues the sequence. The
    // + 1 makes seed 0 start at 1, since the shifts turn zero into zero.
    if (rng_ == 0) rng_ = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
    playing_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    burstDone_ = false;
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Pause() {
    if (playing_) paused_ = true;
}

void ParticleEffect::Clear() {
    particles_.clear();
}

// Gives a value from 0 up to but not including 1. It seeds here too because Emit may run before
// Play.
float ParticleEffect::Random01() {
    if (rng_ == 0) rng_ = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so rounding cannot lift the result to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::EmitOne() {
    // At the limit the particle is dropped before a random number is used.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Direction 90 with spread 30 gives angles from 75 to 105 degrees.
    float angle = (direction + (Random01() - 0.5f) * spread) * std::numbers::pi_v<float> / 180.0f;
    Particle p;
    Vector3 origin = transform()->position();
    // World position: particles already emitted stay behind when the object moves.
    p.position = origin.xy();
    p.velocity = Vector2{std::cos(angle), std::sin(angle)} * startSpeed;
    // Collect divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// New particles are added after the movement step, so they keep age 0 and their starting position
// until the next call.
void ParticleEffect::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go first, so their places under maxParticles are free for this step's
    // emission.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    if (!burstDone_) {
        Emit(burstCount);
        burstDone_ = true;
    }
    float emitTime = dt;
    time_ += dt;
    if (time_ >= duration) {
        if (looping) {
            // The overshoot carries into the next cycle, whose burst comes with the next step. A
            // step spanning several cycles still arms one burst.
            time_ = std::fmod(time_, std::max(duration, 1e-3f));
            burstDone_ = false;
        } else {
            // The last step of a single run emits only for the time before the end: from 4.9 with
            // dt 0.3 and duration 5, that is 0.1 seconds.
            emitTime -= time_ - duration;
            playing_ = false;
        }
    }
    // Fractions are carried between steps: at rate 10 and dt 0.016 each step adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += std::max(emitTime, 0.0f) * rateOverTime;
    int whole = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(whole);
    Emit(whole);
}

RectF ParticleEffect::bounds() const {
    if (particles_.empty()) return {};
    float half = std::max(startSize, endSize) * 0.5f;
    float x0 = particles_[0].position.x, x1 = x0, y0 = particles_[0].position.y, y1 = y0;
    for (auto& p : particles_) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    return {x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half};
}

void ParticleEffect::Collect(const CameraView& view, DrawList& out) {
    if (particles_.empty() || !bounds().Overlaps(view.worldRect)) return;
    Picture pic = sprite ? sprite : Picture::Disc();
    Vector2 picSize = pic.size();
    float depth = worldDepth();
    int layer = sortingLayerIndex();
    for (auto& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = startSize + (endSize - startSize) * t;
        DrawCommand& c = out.Add({});
        c.kind = DrawKind::Sprite;
        c.sortingLayer = layer;
        c.sortingOrder = sortingOrder;
        c.depth = depth;
        c.objectId = gameObject()->GetInstanceID();
        c.SetPicture(pic);
        // Particles are `size` world units across whatever the picture's own size.
        float longest = std::max(std::max(picSize.x, picSize.y), 1e-6f);
        // Scales the longer side to `size` and keeps the proportions: a 2 x 1 picture at size 0.3
        // becomes 0.3 x 0.15.
        c.size = picSize * (size / longest);
        c.pivot = {0.5f, 0.5f};
        c.transform = view.worldToScreen * Affine2D::Translate(p.position);
        c.color = Color::Lerp(startColor, endColor, t);
    }
}

}  // namespace engine
