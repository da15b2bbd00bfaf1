#pragma once
// CutOverTime: the cutting progress of one food. Every frame of a cutting hold adds the frame time;
// once the total passes `cuttingTime` the food is cut. The progress bar stays up between holds, so
// the progress of several holds adds up; it starts again from zero only after a completed cut.
//
// It also holds the rules the foods' cutting holds share: cutting goes on only with the knife in
// the hand, on food lying on a cutting board, until the food is cut.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class CounterTop;
class ICutable;
class InteractableObject;
class Knife;
class MoveAbleObject;
class VisualTimer;

class CutOverTime : public engine::Component {
public:
    static constexpr float kDefaultCuttingTime = 10.0f;

    engine::Ref<VisualTimer> timer;
    float cuttingTime = kDefaultCuttingTime;
    // Progress, seconds.
    float startCutTime = 0.0f;

    void CutStep(ICutable& cutable);
    bool IsBarShowing() const { return barShowing_; }

    // The knife that cuts `food` in this hold frame: `held` when it is the knife, the food lies on
    // a cutting board and is not cut yet; otherwise null.
    static Knife* KnifeForCutting(MoveAbleObject& food, InteractableObject* held);
    // The counter section under the board that `food` lies on, if any.
    static CounterTop* CounterUnderBoard(const MoveAbleObject& food);
    // The food's CutOverTime: the one in its subtree, else a new one with the default time.
    static CutOverTime* Of(MoveAbleObject& food);
    // The end of a press on `food`: a cutting hold that did not finish the cut raises EndCutting and
    // stops the hand's chopping; either way the next hold may start a cut again.
    static void EndHold(MoveAbleObject& food, bool cutFinished, bool& cuttingHold, bool& canStartCut);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void ShowBar(bool show);

    bool barShowing_ = false;
};

}  // namespace Game::Scripts::V2
