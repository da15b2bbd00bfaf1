/*
 * Shows a button for a fallen slice and hands that slice to the hand when it is tapped.
 * ActivateButtonForBread stores the slice, places the button relative to the camera and starts the
 * move and grow tweens. A tap hides the button at once, and the slice itself is picked up later,
 * in the callback of the hand's animation. That callback checks everything again, and shows the
 * button once more if the hand has been filled in between.
 */
#include "kitchen/food/DroppedBreadButton.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/food/Bread.h"
#include "kitchen/hand/Hand.h"

namespace Game::Scripts::V2 {

void DroppedBreadButton::Fields(engine::FieldVisitor& v) {
    v.Field("hand", hand);
    v.Field("camera", camera);
    v.Field("rectWidth", rectWidth);
}

void DroppedBreadButton::Start() {
    if (camera.IsEmpty()) camera = engine::Camera::main();
    ReadWidth();
}

// Reads the width a single time, from Start or from the first activation, whichever comes first. A
// width above zero that is already set is kept.
void DroppedBreadButton::ReadWidth() {
    if (widthRead_) return;
    widthRead_ = true;
    if (rectWidth > 0.0f) return;  // authored
    const float scaleX = transform()->lossyScale().x;
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform()))
        rectWidth = rect->rect().width * scaleX;
    else if (auto* box = GetComponent<engine::BoxCollider2D>())
        rectWidth = box->size.x * scaleX;
    else if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        rectWidth = sprite->bounds().width;
}

void DroppedBreadButton::ActivateButtonForBread(Bread* bread) {
    droppedBread = bread;
    gameObject()->SetActive(true);
    // Must come before the scale is set to zero below: the rect and collider widths are multiplied
    // by the current scale, and a zero read here would stay for good.
    ReadWidth();
    if (camera.IsEmpty()) camera = engine::Camera::main();
    engine::Transform* t = transform();
    if (auto* cam = camera.Get()) {
        engine::Vector3 p = t->position();
        // With the camera at x = 3 and a width of 2, the button lands at 3 + 0.7 * 2 = 4.4.
        p.x = cam->transform()->position().x + kWidthShift * rectWidth;
        t->SetPosition(p);
    }
    engine::Vector3 local = t->localPosition();
    // Set after the world position, because that call rewrites the local position as well.
    local.y = kStartLocalY;
    t->SetLocalPosition(local);
    t->SetLocalScale({0.0f, 0.0f, 0.0f});
    // Tweens of an earlier activation would otherwise keep pulling on the same position and scale.
    move_.Kill();
    grow_.Kill();
    move_ = engine::Tweens::MoveLocalY(*t, kShownLocalY, kShowSeconds).SetEase(engine::Ease::InCubic);
    grow_ = engine::Tweens::Scale(*t, 1.0f, kShowSeconds).SetEase(engine::Ease::InCubic);
}

void DroppedBreadButton::OnPointerClick(engine::PointerEventData&) {
    PickUpDroppedBread();
}

void DroppedBreadButton::PickUpDroppedBread() {
    Hand* h = hand.Get();
    if (!h) h = Hand::Instance();
    Bread* bread = droppedBread.Get();
    // Only an empty hand that is not already reaching for something bends down for the slice.
    if (!h || !bread || h->ItemInHand.Get() || h->isMovingHandToObject) return;
    Hide();
    // The callback runs later, so it holds Refs and looks each object up again instead of keeping
    // raw pointers.
    engine::Ref<Hand> handRef = h;
    engine::Ref<Bread> breadRef = bread;
    engine::Ref<DroppedBreadButton> self = this;
    h->AnimateHandByTrigger(
        kPickUpBread,
        [handRef, breadRef, self] {
            Hand* hh = handRef.Get();
            Bread* b = breadRef.Get();
            if (!hh || !b) return;
            if (hh->ItemInHand.Get()) {
                // Something else got into the hand meanwhile: offer the slice again.
                if (auto* button = self.Get()) button->ActivateButtonForBread(b);
                return;
            }
            hh->PickUpMoveableObject(b);
        },
        kPickUpAt);
}

void DroppedBreadButton::Hide() {
    move_.Kill();
    grow_.Kill();
    gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::V2
