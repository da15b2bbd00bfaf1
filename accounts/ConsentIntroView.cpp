/*
 * Connects the introduction's two buttons to the login flow and shows its step counter. Without a
 * flow, both buttons do nothing and the counter text stays as it is.
 */
#include "accounts/ConsentIntroView.h"

#include "accounts/LoginFlow.h"
#include "core/TaskExtensions.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void ConsentIntroView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("stepsText", stepsText);
    v.Field("backButton", backButton);
    v.Field("nextButton", nextButton);
}

void ConsentIntroView::Awake() {
    const engine::Ref<ConsentIntroView> self(this);
    if (auto* b = backButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnBackPressed();
        });
    if (auto* b = nextButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnNextButtonPressed();
        });
}

// Reads the counter at the moment of the call, so it must run after loginFlow is set and again
// whenever the step may have changed.
void ConsentIntroView::OnShow() {
    if (auto* steps = stepsText.Get(); steps && loginFlow)
        steps->SetText(loginFlow->stepsManager.GetCurrentStepString());
}

void ConsentIntroView::OnBackPressed() {
    if (loginFlow) loginFlow->LoginFlowExit();
}

void ConsentIntroView::OnNextButtonPressed() {
    if (!loginFlow) return;
    // The counter moves before the next form is requested, so a screen that reads the step text on
    // showing gets the new step.
    loginFlow->stepsManager.Next();
    TaskExtensions::Forget(loginFlow->ShowNextConsent());
}

}  // namespace Orv::Authentication
