/*
 * Turns a JSON document into a checked state machine in one pass, with names resolved to indices
 * so that running it needs no text lookups. Parse reads parameters, then states, then the default
 * state and transitions, because the later sections refer to the earlier ones by name. A bad field
 * throws through DocumentNode::Fail and the half-built controller is dropped; a clip that its
 * loader cannot supply is only logged. At the end it builds the per-state candidate lists that
 * TransitionsFrom hands out.
 */
#include "engine/animation/AnimatorController.h"

#include <limits>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/DocumentNode.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// The "from" of a transition that may leave any state.
constexpr std::string_view kAnyStateName = "*";

// Joins names for the "known: ..." part of an error, as in "Idle, Chop". An empty list gives
// "none", which happens when a condition names a parameter in a document that declares none.
std::string KnownNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// Reads one entry of "parameters". Without a "default" the value stays false, for a bool as for a
// trigger.
AnimatorParameter ReadParameter(const DocumentNode& node) {
    node.AllowOnly({"name", "type", "default"});
    AnimatorParameter p;
    p.name = node.Required("name").NonEmptyText();
    auto type = node.Required("type");
    std::string text = type.Text();
    if (text == "bool")
        p.type = AnimatorParameterType::Bool;
    else if (text == "trigger")
        p.type = AnimatorParameterType::Trigger;
    else
        type.Fail("unknown parameter type \"" + text + "\" (known: bool, trigger)");
    if (auto d = node.Find("default")) {
        // Fails on the "default" node, not the whole parameter, so the message points at the
        // member to remove.
        if (p.type == AnimatorParameterType::Trigger) d->Fail("a trigger has no default (it starts unset)");
        p.defaultValue = d->Bool();
    }
    return p;
}

}  // namespace

const char* ToString(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool ? "bool" : "trigger";
}

// Linear search by exact, case-sensitive name. Parse also calls it on the partly filled list to
// catch duplicates, so at most one state can match.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The order of the sections below matters: a name can be resolved only once the list it points
// into is filled.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& document,
                                                                    std::string name,
                                                                    const ClipLoader& loadClip) {
    auto c = std::make_shared<AnimatorController>();
    // The name must be in place before the root node is made: nodes keep a pointer to this string
    // and use it in their errors.
    c->name_ = std::move(name);
    DocumentNode root(document, c->name_);
    root.AllowOnly({"parameters", "defaultState", "states", "transitions"});

    if (auto parameters = root.Find("parameters")) {
        for (const auto& node : parameters->Elements()) {
            AnimatorParameter p = ReadParameter(node);
            // Checked before the push, so the parameter cannot find itself. The name is fetched
            // again only to put its path in the error.
            if (c->FindParameter(p.name) >= 0)
                node.Required("name").Fail("a second parameter \"" + p.name + "\"");
            c->parameters_.push_back(std::move(p));
        }
    }

    auto statesNode = root.Required("states");
    auto stateNodes = statesNode.Elements();
    // Needed because the default state is index 0 unless the document says otherwise, and that
    // index must exist.
    if (stateNodes.empty()) statesNode.Fail("a controller needs at least one state");
    for (const auto& node : stateNodes) {
        node.AllowOnly({"name", "clip", "speed"});
        AnimatorState state;
        auto nameNode = node.Required("name");
        state.name = nameNode.NonEmptyText();
        // A state called "*" could never be the source of a transition, since "from" reads that
        // text as any state.
        if (state.name == kAnyStateName) nameNode.Fail("\"*\" stands for any state and cannot name one");
        if (c->FindState(state.name) >= 0) nameNode.Fail("a second state \"" + state.name + "\"");
        // Zero is accepted and holds the state at its entry time; a negative speed is refused.
        // Without the member the speed stays 1.
        if (auto speed = node.Find("speed"))
            state.speed = speed->NumberIn(0.0, std::numeric_limits<double>::infinity());
        // An object is a clip written inline; anything else must be a non-empty string, the clip's
        // resource path. An inline clip leaves clipPath empty.
        if (auto clip = node.Find("clip")) {
            if (clip->value().is_object()) {
                state.clip = std::make_shared<const AnimationClip>(
                    AnimationClip::Parse(*clip, c->name_ + " (state " + state.name + ")"));
            } else {
                state.clipPath = clip->NonEmptyText();
                std::string error;
                // An empty loader tests false, which selects the library. Either way the reason
                // for a null clip arrives in `error`.
                state.clip = loadClip ? loadClip(state.clipPath, error)
                                      : AnimationLibrary::LoadClip(state.clipPath, &error);
                // A missing clip costs the state its motion, not the whole controller.
                if (!state.clip)
                    Log::Error(c->name_ + ": field \"" + clip->path() + "\": " + error + "; state \"" +
                               state.name + "\" plays nothing");
            }
        }
        c->states_.push_back(std::move(state));
    }
    // Collected only for error messages; the lookups themselves go through FindState.
    std::vector<std::string> stateNames;
    for (const auto& s : c->states_) stateNames.push_back(s.name);
    // Resolves a node's text to a state index or throws, so the indices stored below are never -1
    // by accident, which would read as kAnyState.
    auto stateIndex = [&](const DocumentNode& node) {
        std::string text = node.NonEmptyText();
        int index = c->FindState(text);
        if (index < 0) node.Fail("unknown state \"" + text + "\" (known: " + KnownNames(stateNames) + ")");
        return index;
    };

    // Resolved after all states are read, so it may name one anywhere in the list. If absent, the
    // first state is the default.
    if (auto d = root.Find("defaultState")) c->defaultState_ = stateIndex(*d);

    std::vector<std::string> parameterNames;
    for (const auto& p : c->parameters_) parameterNames.push_back(p.name);
    if (auto transitions = root.Find("transitions")) {
        for (const auto& node : transitions->Elements()) {
            node.AllowOnly({"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
            AnimatorTransition t;
            auto from = node.Required("from");
            // Text() lets an empty string through here, but stateIndex then rejects it.
            t.from = from.Text() == kAnyStateName ? AnimatorTransition::kAnyState : stateIndex(from);
            t.to = stateIndex(node.Required("to"));
            if (auto self = node.Find("canTransitionToSelf")) {
                if (t.from != AnimatorTransition::kAnyState)
                    self->Fail(
                        "only a transition from any state (\"*\") can say whether it restarts its state");
                t.canTransitionToSelf = self->Bool();
            }
            // Not capped at 1: an exit time of 2.5 means two and a half lengths of the clip, which
            // a looping state can reach.
            if (auto exit = node.Find("exitTime"))
                t.exitTime = exit->NumberIn(0.0, std::numeric_limits<double>::infinity());
            if (auto conditions = node.Find("conditions")) {
                for (const auto& cn : conditions->Elements()) {
                    cn.AllowOnly({"parameter", "value"});
                    auto pn = cn.Required("parameter");
                    std::string pname = pn.NonEmptyText();
                    AnimatorCondition condition;
                    condition.parameter = c->FindParameter(pname);
                    if (condition.parameter < 0)
                        pn.Fail("unknown parameter \"" + pname + "\" (known: " + KnownNames(parameterNames) +
                                ")");
                    // The reference stays valid because parameters_ no longer grows at this point.
                    const auto& p = c->parameters_[static_cast<std::size_t>(condition.parameter)];
                    // Without "value" a bool condition expects true, the default of
                    // AnimatorCondition.
                    if (auto value = cn.Find("value")) {
                        if (p.type == AnimatorParameterType::Trigger)
                            value->Fail("\"" + pname +
                                        "\" is a trigger: its condition is that it is set, with no value");
                        condition.value = value->Bool();
                    }
                    t.conditions.push_back(condition);
                }
            }
            // An exit time of 0 counts as present here, since the test is whether the optional
            // holds a value.
            if (t.conditions.empty() && !t.exitTime)
                node.Fail("a transition needs conditions, an exitTime or both");
            // An exitTime alone passes the check above but is not enough for a transition from any
            // state.
            if (t.from == AnimatorTransition::kAnyState && t.conditions.empty())
                node.Fail("a transition from any state needs conditions (it would be taken every frame)");
            c->transitions_.push_back(std::move(t));
        }
    }

    // Two passes over the transitions put those from any state first and keep document order
    // within each group. With transitions 0: Idle to Chop, 1: * to Idle, 2: Idle to Walk, the list
    // for Idle is 1, 0, 2 and for Chop just 1. A transition from any state is listed for its own
    // target too, whatever canTransitionToSelf says, so whoever picks from the list must check
    // that flag.
    c->candidates_.resize(c->states_.size());
    for (std::size_t s = 0; s < c->states_.size(); ++s) {
        for (std::size_t i = 0; i < c->transitions_.size(); ++i)
            if (c->transitions_[i].from == AnimatorTransition::kAnyState)
                c->candidates_[s].push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < c->transitions_.size(); ++i)
            if (c->transitions_[i].from == static_cast<int>(s))
                c->candidates_[s].push_back(static_cast<int>(i));
    }
    return c;
}

}  // namespace engine
