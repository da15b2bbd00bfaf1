#pragma once
// A vegetable (or fruit): contaminated by its own soil until it is rinsed at the sink, then cut on
// the board. Cutting an unrinsed one marks the knife's and the worktop's vegetable contact; a
// rinsed one is cut without any of that.
#include "engine/render/Picture.h"
#include "engine/scene/Ref.h"
#include "kitchen/food/ICutable.h"
#include "kitchen/food/IRinsable.h"
#include "kitchen/food/IServeable.h"
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class CutOverTime;

class Vegetable : public MoveAbleObject,
                  public IContaminable,
                  public ICutable,
                  public IRinsable,
                  public IServeable {
public:
    engine::Ref<CutOverTime> cutOverTime;
    engine::Picture cutSprite;
    // The grip once cut (the normal grip marker when not authored).
    engine::Ref<engine::Transform> transformInHandWhenCut;
    bool canStartCut = true;

    void Cut() override;
    void HoldInteract(InteractableObject* other) override;
    void StopHoldingObject() override;
    // Clean of contamination; the record of its source stays.
    void Rinse() override;

    void UpdateLocalTransformOnPickedUp() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    bool cuttingHold_ = false;
};

}  // namespace Game::Scripts::V2
