#pragma once
// Animator: runs an AnimatorController on its object. Each frame, in the frame loop's Animation
// phase (after LateUpdate), an enabled animator on an active object
//   1. advances its state's time by the frame time × the state's speed × `speed`, or, in the first
//      frame after the state was entered by Play or by enabling, stays at the entry time;
//   2. writes the clip's pose at that time;
//   3. calls the clip's events whose times it passed (at the entry time itself, too);
//   4. takes the first transition whose conditions hold (from any state first, then from the
//      state, in document order), consuming its triggers, and then poses the new state at time 0
//      and calls its events at time 0. One transition per frame.
// A trigger set during Update is therefore taken in the same frame, and from the end of that frame
// GetCurrentClipLength() tells the length of the new state's clip.
//
// Enabling an animator (re)starts its default state, unless `keepStateOnDisable` or a Play while
// it was disabled says otherwise. Parameters keep their values across disabling. A disabled
// animator does nothing: no time, no pose, no events, no transitions.
//
// In layout documents: "controller" (resource path of the controller document), "speed",
// "keepStateOnDisable". Clones carry the path too; a controller given in code (SetController) is
// not copied to clones.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    using EventListener = std::function<void(const AnimationEvent&)>;

    // Multiplies every state's speed; 0 freezes the animation (events and transitions still run).
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    Animator() = default;
    ~Animator() override;

    void Fields(FieldVisitor& visitor) override;

    // By resource path ("animation/hand/Hand"); a missing or bad document is logged and leaves the
    // animator without a controller. An empty path removes the controller.
    void SetControllerPath(std::string resourcePath);
    const std::string& controllerPath() const { return controllerPath_; }
    // A controller made in code or read from JSON text (AnimatorController::Parse). Parameters go
    // back to their defaults and the default state starts.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names (and a bool used as a trigger or the reverse) are logged once per name.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at a point of its clip (0 = its start); the jump shows in the next
    // Animation phase, which stays at that point and calls the events there.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // "" when there is no controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const;
    // Lengths of its clip the current state has played: 0.5 halfway through, 1 at the end, more
    // for a looping clip after its first round. A state without a clip (or a clip of length 0)
    // reads 1.
    float GetCurrentNormalizedTime() const;
    // Seconds the current state has played.
    double GetCurrentStateTime() const { return time_; }
    // The length in seconds of the clip now playing (0 without one), as authored: the state's
    // speed does not change it.
    float GetCurrentClipLength() const;

    // Called for every animation event of this animator, after the components' registered
    // methods (AnimationEvents). Answers an id for RemoveEventListener.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // Steps every enabled animator; the frame loop calls it in its Animation phase.
    static void UpdateAll(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimatorState* CurrentState() const;
    const AnimationClip* CurrentClip() const;
    void Step(float deltaTime);
    void EnterState(int state, float normalizedTime);
    void ApplyPose();
    // Calls the events met between two state times; false when an event changed the state or
    // disabled the animator (the caller stops then).
    bool FireEvents(double from, double to, bool includeFrom, unsigned serial);
    void Dispatch(const AnimationEvent& event);
    int ChooseTransition() const;
    // The parameter's index if it exists and has this type; otherwise logs once and answers -1.
    int Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const;
    void ReportOnce(const std::string& key, const std::string& message) const;

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> values_;  // per parameter: the bool's value, or whether the trigger is set
    int state_ = -1;
    double time_ = 0.0;
    bool entering_ = false;
    bool restartOnEnable_ = false;
    bool bindPending_ = false;
    unsigned serial_ = 0;  // changes whenever the state is entered anew
    AnimationBindings bindings_;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 1;
    mutable std::vector<std::string> reported_;
};

}  // namespace engine
