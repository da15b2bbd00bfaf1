#pragma once
// The cross-fade between two screens of the sign-in panel: the source fades out (and stops taking
// the pointer at once), an optional action runs while nothing is shown, then the destination fades
// in and takes the pointer once it is fully shown. Either group may be absent.
//
//     SmoothCanvasGroupSwitcher fade(previous, next);
//     fade.SetActionWhenAllGroupsHidden([this] { consentFormView->ShowStep(Step::Game); });
//     co_await fade.Switch();
//
// Fades carry the tween id given with SetTweenId: killing that id stops a fade half-way, and the
// Switch it belongs to then ends at once without touching the groups again (the screen switcher
// does so when a newer transition takes over).
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Orv::Authentication {

class SmoothCanvasGroupSwitcher {
public:
    static constexpr float kFadeSeconds = 0.4f;

    SmoothCanvasGroupSwitcher(engine::Ref<engine::ui::CanvasGroup> source,
                              engine::Ref<engine::ui::CanvasGroup> destination);

    void SetActionWhenAllGroupsHidden(std::function<void()> action);
    void SetTweenId(std::string id) { tweenId_ = std::move(id); }

    engine::Task<void> Switch();

    engine::Ref<engine::ui::CanvasGroup> source;
    engine::Ref<engine::ui::CanvasGroup> destination;
    std::function<void()> actionWhenAllGroupsHidden;

private:
    // True when the fade ran to its end (false: the group is gone or the fade was killed).
    static engine::Task<bool> Fade(engine::Ref<engine::ui::CanvasGroup> group, float to, std::string id);

    std::string tweenId_;
};

}  // namespace Orv::Authentication
