/*
 * Keeps a screen button lined up with a point in the world. Awake looks up references that were
 * left unset, OnButtonShow picks the anchor and sets updatePosition, and Update then moves the
 * button through Follow until OnHideButton clears the flag.
 */
#include "kitchen/hand/WorldPositionButton.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/hand/FocusPoint.h"
#include "kitchen/hand/GameCamera.h"

namespace Game::Scripts::V2 {

void WorldPositionButton::Fields(engine::FieldVisitor& v) {
    v.Field("gameCamera", gameCamera);
    v.Field("mainCamera", mainCamera);
    v.Field("rectTrans", rectTrans);
    v.Field("counterTopPosition", counterTopPosition);
    v.Field("FocusOnCurrentStation", FocusOnCurrentStation);
}

void WorldPositionButton::Initialize() {
    if (rectTrans.IsEmpty()) rectTrans = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (gameCamera.IsEmpty()) gameCamera = engine::FindFirstObjectByType<GameCamera>();
    if (mainCamera.IsEmpty()) mainCamera = engine::Camera::main();
}

void WorldPositionButton::Awake() {
    Initialize();
}

void WorldPositionButton::Start() {
    // Hides the button at start, unless OnButtonShow has already run and left updatePosition true.
    if (!updatePosition) gameObject()->SetActive(false);
}

void WorldPositionButton::OnButtonShow() {
    if (FocusOnCurrentStation)
        if (auto* cam = gameCamera.Get())
            if (auto* fp = cam->FocusPoint.Get()) counterTopPosition = fp->transform();
    if (mainCamera.IsEmpty()) mainCamera = engine::Camera::main();
    updatePosition = true;
    gameObject()->SetActive(true);
    // Places the button at once, so it does not wait at its old position for the next Update.
    Follow();
}

void WorldPositionButton::OnHideButton() {
    updatePosition = false;
    gameObject()->SetActive(false);
}

void WorldPositionButton::Update() {
    if (updatePosition) Follow();
}

void WorldPositionButton::Follow() {
    auto* rect = rectTrans.Get();
    auto* anchor = counterTopPosition.Get();
    auto* cam = mainCamera.Get();
    if (!rect || !anchor || !cam) return;
    // Only x changes, and the y anchors keep their values. A point in the middle of the view gives
    // x 0.5 for both anchors.
    float x = cam->WorldToViewportPoint(anchor->position()).x;
    rect->SetAnchorMin({x, rect->anchorMin().y});
    rect->SetAnchorMax({x, rect->anchorMax().y});
}

}  // namespace Game::Scripts::V2
