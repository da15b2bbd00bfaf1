/*
 * Adds up frame time while CleanStep is called and cleans the item once the total exceeds
 * cleaningTime. The visible bar doubles as the sign of a wipe in progress: CleanStep restarts the
 * total when it finds the bar hidden, and StopClean hides it.
 */
#include "kitchen/sink/CleanOverTime.h"

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/hand/IDirtAble.h"
#include "kitchen/sink/VisualTimer.h"

namespace Game::Scripts::V2 {

void CleanOverTime::Fields(engine::FieldVisitor& v) {
    v.Field("timer", timer);
    v.Field("cleaningTime", cleaningTime);
    v.Field("animator", animator);
}

void CleanOverTime::Awake() {
    ShowBar(false);
}

void CleanOverTime::ShowBar(bool show) {
    barShowing_ = show;
    if (auto* t = timer.Get()) t->gameObject()->SetActive(show);
}

void CleanOverTime::Animate(bool on) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (on && !a->enabled()) a->SetEnabled(true);
    a->SetBool("Animate", on);
}

void CleanOverTime::CleanStep(IDirtAble& item) {
    if (!barShowing_ && !item.IsCleaned) {
        startCleanTime = 0.0f;
        ShowBar(true);
    }
    // Checked before this frame's time is added, so cleaning comes one call after the total passes
    // the limit; a total of exactly cleaningTime is not enough.
    if (!item.IsCleaned && startCleanTime > cleaningTime) {
        StopClean();
        item.Clean();
        return;
    }
    Animate(true);
    startCleanTime += engine::Time::deltaTime();
    // A cleaningTime of 0 or less shows a full bar instead of dividing by zero.
    if (auto* t = timer.Get())
        t->SetPercentageOfFill(cleaningTime > 0.0f ? startCleanTime / cleaningTime : 1.0f);
}

void CleanOverTime::StopClean() {
    Animate(false);
    ShowBar(false);
}

}  // namespace Game::Scripts::V2
