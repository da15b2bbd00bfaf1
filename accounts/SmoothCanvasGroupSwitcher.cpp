/*
 * Runs a cross-fade as one coroutine: Switch fades the source out, runs the action, then fades the
 * destination in, using Fade for both halves. Input is turned off before a group fades out and
 * turned on only after a group has faded in. With both groups present, a full switch takes about
 * 0.4 + 0.4 = 0.8 seconds.
 */
#include "accounts/SmoothCanvasGroupSwitcher.h"

#include <utility>

#include "engine/tween/SceneTweens.h"

namespace Orv::Authentication {

using engine::ui::CanvasGroup;

SmoothCanvasGroupSwitcher::SmoothCanvasGroupSwitcher(engine::Ref<CanvasGroup> source,
                                                     engine::Ref<CanvasGroup> destination)
    : source(std::move(source)), destination(std::move(destination)) {}

void SmoothCanvasGroupSwitcher::SetActionWhenAllGroupsHidden(std::function<void()> action) {
    actionWhenAllGroupsHidden = std::move(action);
}

engine::Task<bool> SmoothCanvasGroupSwitcher::Fade(engine::Ref<CanvasGroup> group, float to, std::string id) {
    CanvasGroup* g = group.Get();
    if (!g) co_return false;
    engine::Tween fade =
        engine::Tweens::To(*g, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, to, kFadeSeconds);
    if (!id.empty()) fade.SetId(std::move(id));
    const bool completed = co_await fade.AwaitCompletion();
    co_return completed;
}

engine::Task<void> SmoothCanvasGroupSwitcher::Switch() {
    // Copies: the caller's switcher object may be gone before the fades end.
    const engine::Ref<CanvasGroup> from = source;
    const engine::Ref<CanvasGroup> to = destination;
    const std::function<void()> action = actionWhenAllGroupsHidden;
    const std::string id = tweenId_;
    if (CanvasGroup* g = from.Get()) {
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
        engine::Task<bool> fadeOut = Fade(from, 0.0f, id);
        // False means the fade was killed or the group vanished, so the action and the fade-in are
        // skipped.
        if (!co_await fadeOut) co_return;
    }
    if (action) action();
    if (to.Get()) {
        engine::Task<bool> fadeIn = Fade(to, 1.0f, id);
        if (!co_await fadeIn) co_return;
        // Looked up again, since the group may have been destroyed during the fade.
        if (CanvasGroup* g = to.Get()) {
            g->SetInteractable(true);
            g->SetBlocksRaycasts(true);
        }
    }
}

}  // namespace Orv::Authentication
