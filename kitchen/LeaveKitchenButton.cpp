#include "kitchen/LeaveKitchenButton.h"

#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "kitchen/IFSAManager.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void LeaveKitchenButton::Fields(engine::FieldVisitor& visitor) {
    EndButton::Fields(visitor);
    visitor.Field("inGameGui", inGameGui);
}

void LeaveKitchenButton::DisplayButton() {
    SequenceId = kSequenceId;
    EndButton::DisplayButton();
    if (auto* rect = rectTransform.Get())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, InitialPosition.y});
    SlideToAnchoredY(kShownY);
}

void LeaveKitchenButton::HideButton() {
    SlideToAnchoredY(kHiddenY);
    StopPulse();
}

void LeaveKitchenButton::OnClickedButton() {
    // Once only: a second tap before the results scene covers the button would close the recipe
    // again (a second time-limit decision, a second LeaveKitchen row) and stack a second scene.
    if (left_) return;
    left_ = true;
    if (auto* gui = inGameGui.Get()) gui->HideGUI();
    if (auto* p = plate.Get()) p->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    IFSAManager::Instance()->ISFACheckOnLeaveKitchen();
    QEventManager::instance().Raise(LeaveKitchen{});
    (void)engine::SceneManager::LoadSceneAsync(kEndScene, engine::LoadSceneMode::Additive);
}

}  // namespace Game::Scripts::V2
