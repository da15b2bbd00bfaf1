/*
 * Carries a slice through cutting, its single fall and rinsing. CheckIfBreadDropped either lets a
 * placement go ahead or starts DropBread, after which the end of the animation lays the slice on
 * the floor and offers the button. IsDropped and CutState together choose the picture, so a slice
 * can be cut before or after its fall.
 */
#include "kitchen/food/Bread.h"

#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "kitchen/food/CutOverTime.h"
#include "kitchen/food/DroppedBreadButton.h"
#include "kitchen/hand/Floor.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/hand/PictureField.h"
#include "kitchen/level/Recipe.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {

void Bread::Fields(engine::FieldVisitor& v) {
    MoveAbleObject::Fields(v);
    PictureField(v, "cutBreadSprite", cutBreadSprite);
    PictureField(v, "droppedBreadSprite", droppedBreadSprite);
    PictureField(v, "droppedCutBreadSprite", droppedCutBreadSprite);
    v.Field("cutOverTime", cutOverTime);
    v.Field("otherBread", otherBread);
    v.Field("boxCollider2D", boxCollider2D);
    v.Field("droppedBreadButton", droppedBreadButton);
    v.Field("animator", animator);
    v.Field("CuttingTime", CuttingTime);
}

void Bread::Awake() {
    MoveAbleObject::Awake();
    if (floor.IsEmpty()) floor = engine::FindFirstObjectByType<Floor>();
    if (boxCollider2D.IsEmpty()) boxCollider2D = GetComponent<engine::BoxCollider2D>();
    if (animator.IsEmpty()) animator = GetComponent<engine::Animator>();
    if (!cutOverTime) cutOverTime = CutOverTime::Of(*this);
    QEventManager::instance().AddListener<RecipeSet>(this, &Bread::OnRecipeSet);
}

void Bread::OnRecipeSet(const RecipeSet& e) {
    // A null recipe leaves shouldDrop as it was.
    if (e.Recipe) shouldDrop = e.Recipe->dropBread;
}

// Each slice also reads the other's IsDropped, so one fall settles it for both. The first put-down
// finds both flags false, drops this slice and returns false; later calls on either slice return
// true. A missing partner counts as not fallen.
bool Bread::CheckIfBreadDropped() {
    Bread* other = otherBread.Get();
    if (IsDropped || (other && other->IsDropped)) return true;
    DropBread();
    return false;
}

void Bread::DropBread() {
    // Set before the hand is emptied and the event raised, so a check made in response does not
    // start a second fall.
    IsDropped = true;
    if (auto* a = animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger("dropBread");
    }
    ContaminateBy(floor.Get());
    Hand::Instance()->EmptyHand();
    position = static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::FLOOR);
    ObjectInHandFallsToFloor e;
    e.droppedObject = this;
    QEventManager::instance().Raise(e);
}

void Bread::OnEndOfDropAnimation() {
    transform()->SetParent(nullptr, true);
    // The fall is animated relative to the hand, which may rest below the view: the slice comes to
    // lie flat on the floor in view, beside its pick-up button.
    engine::Vector3 p = transform()->position();
    // With the camera at (0, 0) and an orthographicSize of 5, x becomes -1.6 and y becomes 0 - 5 +
    // 3.1 = -1.9. Without a main camera the slice stays where the animation left it.
    if (auto* cam = engine::Camera::main()) {
        const engine::Vector3 c = cam->transform()->position();
        p.x = c.x + kFloorRestOffsetX;
        p.y = c.y - cam->orthographicSize + kFloorRestHeight;
    }
    transform()->SetPosition(p);
    transform()->SetRotation(0.0f);
    // A slice cut before it fell stays cut on the floor.
    const engine::Picture& picture = CutState == CutState::Cut ? droppedCutBreadSprite : droppedBreadSprite;
    if (auto* sr = spriteRenderer.Get(); sr && picture) sr->sprite = picture;
    if (auto* button = droppedBreadButton.Get()) button->ActivateButtonForBread(this);
}

void Bread::DisableAnimator() {
    if (auto* a = animator.Get()) {
        a->SetTrigger("disableAnim");
        a->SetEnabled(false);
    }
}

void Bread::HoldInteract(InteractableObject* other) {
    Knife* knife = CutOverTime::KnifeForCutting(*this, other);
    if (!knife) return;
    // Records that this hold really worked with a knife; StopHoldingObject hands it to EndHold.
    cuttingHold_ = true;
    Hand::Instance()->AnimateHandByBool("Chopping", true, transform());
    if (canStartCut && !IsClean) {
        StartCutting e;
        e.CutAbleObject = this;
        e.knife = knife;
        QEventManager::instance().Raise(e);
        CutState = CutState::SemiCut;
        canStartCut = false;
    }
    if (auto* progress = cutOverTime.Get()) progress->CutStep(*this);
}

void Bread::StopHoldingObject() {
    CutOverTime::EndHold(*this, CutState == CutState::Cut, cuttingHold_, canStartCut);
}

void Bread::Cut() {
    // The picture also sets the collider size, so an unset one leaves both the drawing and the
    // collider unchanged.
    const engine::Picture& picture = IsDropped ? droppedCutBreadSprite : cutBreadSprite;
    if (auto* sr = spriteRenderer.Get(); sr && picture) sr->sprite = picture;
    if (auto* box = boxCollider2D.Get(); box && picture) box->size = picture.size();
    // Changed before CompletedCutting is raised, so listeners already see a cut slice; IsDone
    // follows only after the event.
    CutState = CutState::Cut;
    CompletedCutting e;
    e.CutAbleObject = this;
    QEventManager::instance().Raise(e);
    Hand::Instance()->AnimateHandByBool("Chopping", false);
    IsDone = true;
}

void Bread::Rinse() {
    IsClean = true;
}

}  // namespace Game::Scripts::V2
