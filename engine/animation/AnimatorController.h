#pragma once
// AnimatorController: the state machine an Animator runs, read from a JSON document (format:
// resources/animation/README.md). Immutable once read; animators share it and keep their own
// parameter values and current state.
//
// Parameters are bools and triggers. States play a clip at a speed. Transitions go from one state
// (or from any state) to another when all their conditions hold: a bool has a value, a trigger is
// set (and is consumed when the transition is taken), and, with an exit time, the state has played
// that many lengths of its clip (1 = the clip's end).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into parameters()
    bool value = true;  // for a bool; a trigger condition holds while the trigger is set
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // in lengths of the state's clip
    // For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    // Null for a state that plays nothing (also when its clip could not be loaded).
    std::shared_ptr<const AnimationClip> clip;
    std::string clipPath;  // the resource path it was given, for messages ("" when inline)
    float speed = 1.0f;
};

class AnimatorController {
public:
    // Loads a clip by resource path; null (with the reason in `error`) when it cannot.
    using ClipLoader =
        std::function<std::shared_ptr<const AnimationClip>(const std::string& path, std::string& error)>;

    // Throws LayoutError naming `name` (the document) and the field. A state whose clip cannot be
    // loaded is kept, playing nothing, and the reason is logged as an error naming the clip's path.
    // Without a loader, clips are loaded through AnimationLibrary.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& document, std::string name,
                                                           const ClipLoader& loadClip = {});

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    // Index, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Transitions to try while in `state`, in order: those from any state first, then the state's own.
    const std::vector<int>& TransitionsFrom(int state) const {
        return candidates_[static_cast<std::size_t>(state)];
    }

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::vector<int>> candidates_;
    int defaultState_ = 0;
};

const char* ToString(AnimatorParameterType type);

}  // namespace engine
