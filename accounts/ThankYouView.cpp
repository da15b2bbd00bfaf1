/*
 * Fills the last screen from its login flow and finishes that flow on play. OnShow reads the texts
 * through loginFlow, which must be set first, and the listener added in Awake leads to
 * OnPlayButtonPressed.
 */
#include "accounts/ThankYouView.h"

#include "accounts/AuthText.h"
#include "accounts/LoginFlow.h"
#include "core/TaskExtensions.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void ThankYouView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("stepsText", stepsText);
    v.Field("titleText", titleText);
    v.Field("bodyText", bodyText);
    v.Field("playButton", playButton);
}

void ThankYouView::Awake() {
    // Held as a Ref, so a press after the view is gone does nothing.
    const engine::Ref<ThankYouView> self(this);
    if (auto* b = playButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnPlayButtonPressed();
        });
}

void ThankYouView::OnShow() {
    if (!loginFlow) return;
    if (auto* t = stepsText.Get()) t->SetText(loginFlow->stepsManager.GetCurrentStepString());
    if (auto* t = titleText.Get()) t->SetText(AuthText::Get(loginFlow->ThankYouPanelTitleTextID()));
    if (auto* t = bodyText.Get()) t->SetText(AuthText::Get(loginFlow->ThankYouPanelBodyTextID()));
}

void ThankYouView::OnPlayButtonPressed() {
    if (!loginFlow) return;
    // Next stops at the last step, so a press there leaves the count unchanged.
    loginFlow->stepsManager.Next();
    TaskExtensions::Forget(loginFlow->Finish());
}

}  // namespace Orv::Authentication
