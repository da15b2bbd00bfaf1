/*
 * Adds one step to Vegetable's cut: the box collider is fitted to the cut picture, and keeps its
 * size if the picture is not set.
 */
#include "kitchen/food/Broccoli.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void Broccoli::Fields(engine::FieldVisitor& v) {
    Vegetable::Fields(v);
    v.Field("boxCollider2D", boxCollider2D);
}

void Broccoli::Awake() {
    Vegetable::Awake();
    if (boxCollider2D.IsEmpty()) boxCollider2D = GetComponent<engine::BoxCollider2D>();
}

void Broccoli::Cut() {
    Vegetable::Cut();
    if (auto* box = boxCollider2D.Get(); box && cutSprite) box->size = cutSprite.size();
}

}  // namespace Game::Scripts::V2
