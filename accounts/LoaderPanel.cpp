#include "accounts/LoaderPanel.h"

#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/tween/SceneTweens.h"

namespace Orv::Authentication {

using engine::ui::CanvasGroup;

void LoaderPanel::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("canvasGroup", canvasGroup);
}

void LoaderPanel::SetVisible(bool visible) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group || !group->isActiveAndEnabled()) return;
    group->SetBlocksRaycasts(visible);
    // A show right after a hide (or the reverse) takes over from the fade still running.
    const std::string id = "LoaderPanel:" + std::to_string(handle().index);
    engine::Tweens::Kill(id);
    engine::Tweens::To(*group, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, visible ? 1.0f : 0.0f,
                       kFadeSeconds)
        .SetId(id);
}

}  // namespace Orv::Authentication
