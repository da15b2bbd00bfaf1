/*
 * Cycles a sprite renderer through the first three pictures while the component is enabled. Awake
 * loads them, OnEnable starts the loop, and OnDisable only lowers the flag that ends it.
 */
#include "menus/Splash.h"

#include "engine/async/Awaitables.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"

void Splash::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("splashSprites", splashSprites);
    v.Field("thisSpriteRenderer", thisSpriteRenderer);
}

void Splash::Awake() {
    if (thisSpriteRenderer.IsEmpty()) thisSpriteRenderer = GetComponent<engine::SpriteRenderer>();
    for (const auto& path : splashSprites) pictures_.push_back(engine::Picture::Load(path));
    if (pictures_.size() < 3)
        engine::Log::Error("Splash on \"" + name() + "\" needs three sprites, has " +
                           std::to_string(pictures_.size()));
}

void Splash::OnEnable() {
    continueSplash = true;
    // Re-enabled before the old loop saw the flag cleared: one loop only.
    StopRoutine(routine_);
    // Cycle indexes pictures 0 to 2 without a check, so it must not start with fewer.
    if (pictures_.size() >= 3) routine_ = StartRoutine([this] { return Cycle(); });
}

void Splash::OnDisable() {
    continueSplash = false;
}

engine::Task<void> Splash::Cycle() {
    std::size_t i = 0;
    do {
        // The wait comes first, so the renderer keeps the sprite it has for the first interval.
        co_await engine::Delay(kSecondsPerSprite);
        if (engine::SpriteRenderer* renderer = thisSpriteRenderer.Get()) renderer->sprite = pictures_[i];
        // Runs 0, 1, 2 and back to 0; further sprites are loaded but not shown.
        i = i >= 2 ? 0 : i + 1;
    } while (continueSplash);
}
