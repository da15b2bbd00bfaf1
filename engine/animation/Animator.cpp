/*
 * Plays a controller's states on a scene object. Enabled animators stand in one shared list, and a
 * single frame callback steps them through UpdateAll. A step advances the time, writes the pose,
 * fires the events passed and then takes at most one transition. EnterState only notes the new
 * state; binding and posing wait for ApplyPose. Events call out to code that may change the
 * animator, so serial_ goes up with every state entry and controller change, and a step that sees
 * it differ stops.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
namespace {

// Frame times add up in float steps: an event at 0.5 s must not slip a frame because thirty
// steps of 1/60 s came to 0.49999997.
constexpr double kTimeSlack = 1e-5;
// A looping clip far shorter than a frame would otherwise call its events thousands of times.
constexpr long kMaxRoundsPerStep = 8;

// The animators that are enabled on active objects, in the order they were enabled. Slots emptied
// during a pass are squeezed out after it.
struct AnimatorSystem {
    // Not owned. An animator takes itself out when disabled or destroyed; during a pass its slot
    // becomes null instead.
    std::vector<Animator*> active;
    // For this and resetHook, 0 means not installed.
    int frameCallback = 0;
    int resetHook = 0;
    // A depth rather than a flag, so a pass started inside another does not squeeze the list while
    // the outer one is still indexing it.
    int passing = 0;
    bool holes = false;
};

AnimatorSystem& System() {
    // Never destroyed: animators of scenes torn down at exit still delist themselves.
    static auto* system = new AnimatorSystem;
    return *system;
}

void AddFrameCallback() {
    System().frameCallback =
        FrameLoop::Add(FramePhase::Animation, [] { Animator::UpdateAll(Time::deltaTime()); });
}

void Hook() {
    auto& s = System();
    if (!s.resetHook) {
        // FrameLoop::Reset drops every callback: come back if animators are still running.
        s.resetHook = FrameLoop::OnReset([] {
            auto& sys = System();
            // The reset made the stored id stale. With no animators running it stays 0, and the
            // next Enlist installs the callback again through Hook.
            sys.frameCallback = 0;
            if (!sys.active.empty()) AddFrameCallback();
        });
    }
    if (!s.frameCallback) AddFrameCallback();
}

void Enlist(Animator* a) {
    Hook();
    auto& s = System();
    // Without this search, an animator enlisted twice would be stepped twice a frame.
    if (std::find(s.active.begin(), s.active.end(), a) == s.active.end()) s.active.push_back(a);
}

void Delist(Animator* a) {
    auto& s = System();
    auto it = std::find(s.active.begin(), s.active.end(), a);
    if (it == s.active.end()) return;
    // UpdateAll walks by index. If A were erased from A, B, C during its own step, B would slide
    // into its slot and miss the frame, and the count taken at the start would run past the end.
    if (s.passing) {
        *it = nullptr;
        s.holes = true;
    } else {
        s.active.erase(it);
    }
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

Animator::~Animator() {
    // The list holds raw pointers, so one left behind would dangle at the next frame.
    Delist(this);
}

void Animator::Fields(FieldVisitor& v) {
    Component::Fields(v);
    // The visitor works on a copy, so the controller is loaded again only when the path really
    // changed. Setting it on every visit would throw the playing state back to the default.
    std::string path = controllerPath_;
    v.Field("controller", path);
    if (path != controllerPath_) SetControllerPath(std::move(path));
    v.Field("speed", speed);
    v.Field("keepStateOnDisable", keepStateOnDisable);
}

void Animator::SetControllerPath(std::string resourcePath) {
    controllerPath_ = std::move(resourcePath);
    // A path that fails to load also ends in a null controller. The path itself is kept, so later
    // warnings can name it.
    SetController(controllerPath_.empty() ? nullptr : AnimationLibrary::LoadController(controllerPath_));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    time_ = 0.0;
    entering_ = false;
    restartOnEnable_ = false;
    // Raised even when the new controller is null, so a step in progress that set it through an
    // event stops before touching the old states.
    ++serial_;
    bindings_.Clear();
    bindPending_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
    EnterState(controller_->defaultState(), 0.0f);
    // Makes the next step show the starting pose and fire the events at that time, without
    // advancing first.
    entering_ = true;
}

void Animator::OnEnable() {
    Enlist(this);
    // Starts again from the default state after a disable, unless keepStateOnDisable was set; then
    // state and time carry on where they stopped. Parameter values survive in both cases.
    if (controller_ && (state_ < 0 || restartOnEnable_)) {
        EnterState(controller_->defaultState(), 0.0f);
        entering_ = true;
    }
    restartOnEnable_ = false;
}

void Animator::OnDisable() {
    Delist(this);
    restartOnEnable_ = !keepStateOnDisable;
}

// --- parameters ------------------------------------------------------------------------------

void Animator::ReportOnce(const std::string& key, const std::string& message) const {
    // The key can be broader than the message: a wrong type is keyed by parameter name alone, so a
    // SetBool warning also silences the one for GetBool.
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    Log::Warning(message);
}

// Answers an index valid for both parameters() and values_, or -1 after a warning. The setters and
// getters turn -1 into doing nothing or answering false.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* operation) const {
    std::string where = "Animator on " + Quoted(this->name());
    if (!controller_) {
        ReportOnce("no controller",
                   where + " has no controller" +
                       (controllerPath_.empty() ? std::string()
                                                : " (" + Quoted(controllerPath_) + " did not load)") +
                       ": " + operation + "(" + Quoted(name) + ") does nothing");
        return -1;
    }
    int index = controller_->FindParameter(name);
    if (index < 0) {
        ReportOnce("parameter " + std::string(name),
                   where + ": no parameter " + Quoted(name) + " in " + Quoted(controller_->name()));
        return -1;
    }
    const auto& p = controller_->parameters()[static_cast<std::size_t>(index)];
    if (p.type != type) {
        ReportOnce("type " + std::string(name), where + ": " + operation + "(" + Quoted(name) + ") on a " +
                                                    ToString(p.type) + " parameter does nothing");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    // Stays set until a transition that tests it is taken or ResetTrigger is called, so a trigger
    // set early waits for its transition.
    if (i >= 0) values_[static_cast<std::size_t>(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<std::size_t>(i)];
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks without a warning and accepts either type, so callers can probe before setting.
    return controller_ && controller_->FindParameter(name) >= 0;
}

// --- states ----------------------------------------------------------------------------------

const AnimatorState* Animator::CurrentState() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->states()[static_cast<std::size_t>(state_)];
}

const AnimationClip* Animator::CurrentClip() const {
    const AnimatorState* s = CurrentState();
    return s ? s->clip.get() : nullptr;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) {
        Parameter(stateName, AnimatorParameterType::Bool, "Play");  // reports the missing controller
        return;
    }
    int index = controller_->FindState(stateName);
    if (index < 0) {
        ReportOnce("state " + std::string(stateName), "Animator on " + Quoted(name()) + ": no state " +
                                                          Quoted(stateName) + " in " +
                                                          Quoted(controller_->name()));
        return;
    }
    // Negative starts are clamped to 0. Values above 1 are kept: 1.5 starts a looping clip halfway
    // through its second round. Naming the current state restarts it.
    EnterState(index, std::max(0.0f, normalizedTime));
    entering_ = true;
    // A state chosen while disabled wins over the restart that OnEnable would otherwise make.
    restartOnEnable_ = false;
}

// Leaves entering_ to the callers: those outside a step set it, while Step poses and fires at once
// and must not. A start of 0.5 in a 2 s clip sets the time to 1 s; without a clip it is 0.
void Animator::EnterState(int state, float normalizedTime) {
    state_ = state;
    const AnimationClip* clip = CurrentClip();
    time_ = clip ? static_cast<double>(normalizedTime) * clip->length() : 0.0;
    ++serial_;
    // Bound at the first pose: a controller set while a layout document is being built comes
    // before the object's children exist.
    bindPending_ = true;
}

const std::string& Animator::GetCurrentStateName() const {
    const AnimatorState* s = CurrentState();
    return s ? s->name : EmptyName();
}

bool Animator::IsInState(std::string_view stateName) const {
    const AnimatorState* s = CurrentState();
    return s && s->name == stateName;
}

float Animator::GetCurrentNormalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    if (!CurrentState()) return 0.0f;
    // A state with no clip or a still pose counts as finished.
    if (!clip || clip->length() <= 0.0f) return 1.0f;
    // Not wrapped or held: 5 s into a 2 s clip is 2.5, whether it loops or not.
    return static_cast<float>(time_ / clip->length());
}

float Animator::GetCurrentClipLength() const {
    const AnimationClip* clip = CurrentClip();
    return clip ? clip->length() : 0.0f;
}

// --- events ----------------------------------------------------------------------------------

int Animator::AddEventListener(EventListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Animator::Dispatch(const AnimationEvent& event) {
    int delivered = 0;
    // Components are called before listeners. An exception ends this event's delivery, so the
    // listeners after it are not called, but the animator's step goes on.
    try {
        delivered = AnimationEvents::Send(*gameObject(), event);
        // Copied: a listener may add or remove listeners.
        auto listeners = listeners_;
        for (const auto& [id, listener] : listeners) {
            listener(event);
            ++delivered;
        }
    } catch (const std::exception& e) {
        Log::Error("Animation event " + Quoted(event.functionName) + " on " + Quoted(name()) +
                   " failed: " + e.what());
        return;
    }
    if (delivered == 0) {
        const AnimationClip* clip = CurrentClip();
        ReportOnce("event " + event.functionName,
                   "Animation event " + Quoted(event.functionName) + " of clip " +
                       Quoted(clip ? clip->name() : std::string("?")) + " on " + Quoted(name()) +
                       " has no receiver (register it with AnimationEvents::Register)");
    }
}

// Fires the events between two state times and answers false when the step must stop. Times here
// are unwrapped seconds since the state began, so a looping clip's later rounds have their own
// times.
bool Animator::FireEvents(double from, double to, bool includeFrom, unsigned serial) {
    const AnimatorState* state = CurrentState();
    if (!state || !state->clip || state->clip->events().empty()) return true;
    // Held here: a receiver may replace the controller, and with it the clip.
    std::shared_ptr<const AnimationClip> clip = state->clip;
    // A step covers from + slack, exclusive, up to to + slack, inclusive, so neighbouring steps
    // share an edge and an event falls in one of them. Stopping at 0.49999997 fires an event at
    // 0.5, and the next step starts beyond it. On entry the start counts too.
    const double low = includeFrom ? from - kTimeSlack : from + kTimeSlack;
    const double high = to + kTimeSlack;
    auto met = [&](double at) { return (includeFrom ? at >= low : at > low) && at <= high; };
    auto fire = [&](const AnimationEvent& e) {
        Dispatch(e);
        // False once a receiver changed the state or controller, or disabled the animator; the
        // remaining events then belong to a state no longer playing.
        return serial == serial_ && isActiveAndEnabled();
    };

    const double length = clip->length();
    if (!clip->loop() || length <= 0.0) {
        for (const auto& e : clip->events())
            if (met(e.time) && !fire(e)) return false;
        return true;
    }
    // With length 2, a step from 1.9 to 4.1 spans rounds 0 to 2. An event at 0.5 is tried at 0.5,
    // 2.5 and 4.5, and only 2.5 is met. On entry at 0 the slack makes low negative, hence the
    // clamp to round 0.
    long first = std::max(0L, static_cast<long>(std::floor(low / length)));
    long last = static_cast<long>(std::floor(high / length));
    // Keeps the newest rounds: a step spanning rounds 0 to 19 plays 12 to 19, and the events of
    // older rounds are dropped.
    first = std::max(first, last - kMaxRoundsPerStep + 1);
    for (long round = first; round <= last; ++round)
        for (const auto& e : clip->events())
            if (met(static_cast<double>(round) * length + e.time) && !fire(e)) return false;
    return true;
}

// --- stepping --------------------------------------------------------------------------------

void Animator::ApplyPose() {
    const AnimationClip* clip = CurrentClip();
    if (bindPending_) {
        bindPending_ = false;
        // A null clip binds nothing and so reports no problems, which is why the body may read
        // clip.
        for (const auto& problem : bindings_.Bind(clip, *transform()))
            ReportOnce("bind " + clip->name() + " " + problem,
                       "Animation clip " + Quoted(clip->name()) + " on " + Quoted(name()) + ": " + problem);
    }
    if (clip) bindings_.Apply(clip->LocalTime(time_));
}

// The first transition that holds wins, so the order of TransitionsFrom is the priority.
int Animator::ChooseTransition() const {
    const auto& transitions = controller_->transitions();
    const AnimationClip* clip = CurrentClip();
    const double length = clip ? clip->length() : 0.0;
    for (int index : controller_->TransitionsFrom(state_)) {
        const auto& t = transitions[static_cast<std::size_t>(index)];
        // Otherwise a bool that stays true would restart the state every frame. A transition
        // written from the state to itself is not held back.
        if (t.from == AnimatorTransition::kAnyState && !t.canTransitionToSelf && t.to == state_) continue;
        // Exit time counts in clip lengths: 0.75 of a 2 s clip waits until 1.5 s. The time is not
        // wrapped, so once passed it stays passed. Without a clip the length is 0 and there is no
        // wait.
        if (t.exitTime && time_ + kTimeSlack < static_cast<double>(*t.exitTime) * length) continue;
        // No conditions means the transition holds, so one with just an exit time fires when that
        // is reached. A trigger only has to be set; the condition's value is ignored for it.
        bool hold = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
            const auto& p = controller_->parameters()[static_cast<std::size_t>(c.parameter)];
            bool value = values_[static_cast<std::size_t>(c.parameter)] != 0;
            return p.type == AnimatorParameterType::Trigger ? value : value == c.value;
        });
        if (hold) return index;
    }
    return -1;
}

void Animator::Step(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    // Held for the step: an event may swap the controller.
    std::shared_ptr<const AnimatorController> controller = controller_;
    // Taken before any event runs, so FireEvents can compare against the state this step began
    // with.
    const unsigned serial = serial_;
    if (entering_) {
        entering_ = false;
        ApplyPose();
        if (!FireEvents(time_, time_, true, serial)) return;
    } else {
        const double previous = time_;
        const AnimatorState* state = CurrentState();
        // The two speeds multiply, and a negative animator speed counts as 0, which freezes the
        // state.
        time_ += static_cast<double>(deltaTime) * state->speed * std::max(0.0f, speed);
        // Posed before the events, so receivers see the object as it is at the new time.
        ApplyPose();
        if (!FireEvents(previous, time_, false, serial)) return;
    }

    // Reached only if the state and controller are still the ones the step began with.
    int chosen = ChooseTransition();
    if (chosen < 0) return;
    const auto& t = controller_->transitions()[static_cast<std::size_t>(chosen)];
    // Clears only the triggers the chosen transition tested; others stay set for a later one.
    // Bools are left as they are.
    for (const auto& c : t.conditions)
        if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)] = false;
    // The new state starts at 0, and any time past the exit point is not carried over. Its first
    // pose and events come in this same frame, so the old pose does not linger.
    EnterState(t.to, 0.0f);
    ApplyPose();
    // Reads serial_ afresh because EnterState has just raised it; the value saved above would stop
    // after the first event.
    FireEvents(0.0, 0.0, true, serial_);
}

void Animator::UpdateAll(float deltaTime) {
    auto& s = System();
    ++s.passing;
    // Animators enabled during the pass start in the next one.
    const std::size_t count = s.active.size();
    // Indexed because enabling an animator can reallocate the list. It cannot shrink meanwhile,
    // since Delist only empties slots during a pass.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = s.active[i];
        if (!a) continue;
        // Caught for each animator, so one that fails does not keep the rest from moving this
        // frame.
        try {
            a->Step(deltaTime);
        } catch (const std::exception& e) {
            Log::Error("Animator on " + Quoted(a->name()) + " failed: " + e.what());
        }
    }
    --s.passing;
    if (s.passing == 0 && s.holes) {
        std::erase(s.active, nullptr);
        s.holes = false;
    }
}

}  // namespace engine
