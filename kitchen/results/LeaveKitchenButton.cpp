#include "kitchen/results/LeaveKitchenButton.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "kitchen/hand/GameCamera.h"
#include "kitchen/tracker/IFSAManager.h"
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
    // The results scene lets the kitchen show through: the button goes, or it stays over the pages.
    HideButton();
    if (auto* p = plate.Get()) {
        p->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        // The results' first page shows the served plate over the kitchen: the camera turns to it
        // (within the kitchen's extreme points), wherever the player was when serving.
        if (engine::Camera* camera = engine::Camera::main()) {
            float x = p->transform()->position().x;
            if (const auto* view = camera->GetComponent<GameCamera>();
                view && std::isfinite(view->leftMostPoint.x) && std::isfinite(view->rightMostPoint.x) &&
                view->leftMostPoint.x <= view->rightMostPoint.x)
                x = std::clamp(x, view->leftMostPoint.x, view->rightMostPoint.x);
            engine::Tweens::MoveX(*camera->transform(), x, kCameraToPlateSeconds)
                .SetEase(engine::Ease::OutCubic);
        }
    }
    IFSAManager::Instance()->ISFACheckOnLeaveKitchen();
    QEventManager::instance().Raise(LeaveKitchen{});
    (void)engine::SceneManager::LoadSceneAsync(kEndScene, engine::LoadSceneMode::Additive);
}

}  // namespace Game::Scripts::V2
