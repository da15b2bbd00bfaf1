#pragma once
// The screen button that puts the cat out. It pops in while the player holds the cat and shrinks
// away when the cat is put down; tapped, the cat falls out of the hand and leaves the kitchen, the
// button plays its "CatDropped" animation and goes away a second later.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::V2 {

class MirrelCat;

class CatDiscardButton : public engine::Component {
public:
    static constexpr float kScaleSeconds = 0.3f;
    static constexpr float kDroppedWaitSeconds = 1.0f;

    engine::Ref<MirrelCat> cat;
    // This object's animator when not set.
    engine::Ref<engine::Animator> animator;
    std::string dropped = "CatDropped";

    // Active, grows from 0 to 1 (ease-in-back).
    void ActivateCatButton();
    // Shrinks to 0 (ease-out-back); it stays active.
    void HideButton();
    // The tap: the cat is put out.
    void OnClicked();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void ScaleTo(float scale, bool deactivateAtEnd);

    engine::Tween scale_;
    engine::Tween later_;
};

}  // namespace Game::Scripts::V2
