#pragma once
// CleanOverTime: the wiping progress of one counter section. Every frame of a spray hold adds the
// frame time; once the total passes `cleaningTime` the section is clean. Unlike cutting, the
// progress does not carry over: releasing the spray hides the bar and the next hold starts from 0.
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class IDirtAble;
class VisualTimer;

class CleanOverTime : public engine::Component {
public:
    static constexpr float kDefaultCleaningTime = 10.0f;

    engine::Ref<VisualTimer> timer;
    float cleaningTime = kDefaultCleaningTime;
    // Progress, seconds.
    float startCleanTime = 0.0f;
    // Bool "Animate": the spray.
    engine::Ref<engine::Animator> animator;

    void CleanStep(IDirtAble& item);
    void StopClean();
    bool IsBarShowing() const { return barShowing_; }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void ShowBar(bool show);
    void Animate(bool on);

    bool barShowing_ = false;
};

}  // namespace Game::Scripts::V2
