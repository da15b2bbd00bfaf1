#pragma once
// Raw chicken: contaminated from the start, cut on the board, then fried in a pan on a lit stove
// until its core passes doneTemperature, which kills the germs. Its temperature follows the
// "frying" value animation (ease-out-cubic from 0 to maxTemp over maxFryTime), which pauses when
// the chicken leaves the heat and resumes where it stopped. Rinsing does nothing to it.
#include <vector>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "kitchen/food/ICutable.h"
#include "kitchen/food/IFryable.h"
#include "kitchen/food/IRinsable.h"
#include "kitchen/food/IServeable.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class CutOverTime;

class Chicken : public MoveAbleObject,
                public IContaminable,
                public ICutable,
                public IFryable,
                public IRinsable,
                public IServeable {
public:
    static constexpr const char* kFryingId = "frying";
    // The raw colour once browned.
    static constexpr engine::Color kBrownedColor{0.78f, 0.64f, 0.26f, 1.0f};

    engine::Picture cutSprite;
    // The object showing the cut pieces.
    engine::Ref<engine::SceneObject> cutRawChicken;
    // The raw colour, the raw-meat dots and the grill stripes.
    engine::Ref<engine::SpriteRenderer> rawMeat;
    engine::Ref<engine::SpriteRenderer> dots;
    engine::Ref<engine::SpriteRenderer> stripes;
    std::vector<engine::Ref<engine::SpriteRenderer>> dotsStripesSpriteList;
    std::vector<engine::Ref<engine::SpriteRenderer>> cutMeatBoneSpritesList;
    engine::Picture friedSprite;
    // The grip once cut.
    engine::Ref<engine::Transform> cutTransformPositionInHand;
    engine::Ref<CutOverTime> cutOverTime;
    // Degrees.
    float rawTemp = 0.0f;
    float browningTemp = 40.0f;
    float linesFryTemp = 65.0f;
    float maxTemp = 90.0f;
    float overCookedTemp = 80.0f;
    // This frame's temperature.
    float temp = 0.0f;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    bool canStartCut = true;

    void Cut() override;
    void HoldInteract(InteractableObject* other) override;
    void StopHoldingObject() override;

    void FryFryable() override;
    void BeginCalculateTemp() override;
    void ContinueFrying() override;
    void PauseFrying() override;
    void FryableRemovedFromStove() override;

    void Rinse() override {}

    void PickedUpByHand() override;
    void UpdateLocalTransformOnPickedUp() override;
    void SetSpriteRenderSortingOrder(int number, engine::MaskInteraction smi) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void BecomeFried();

    engine::Tween fryingTween_;
    // This hold has been cutting (a hold without the knife or off the board is no cutting hold).
    bool cuttingHold_ = false;
};

}  // namespace Game::Scripts::V2
