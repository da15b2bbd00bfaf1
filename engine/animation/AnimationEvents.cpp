/*
 * Keeps one table from function name to receivers and delivers an event by walking an object's
 * components. Add fills the table, and Send picks at most one receiver for each component.
 */
#include "engine/animation/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
namespace {

// The type tells a repeated registration from a new one and marks an exact class match; matches
// also accepts derived classes.
struct Receiver {
    std::type_index type;
    bool (*matches)(Component&);
    std::function<void(Component&, const AnimationEvent&)> call;
};

// Built on first use, so registrations made during static initialisation find it ready.
// std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::vector<Receiver>, std::less<>>& Receivers() {
    static std::map<std::string, std::vector<Receiver>, std::less<>> receivers;
    return receivers;
}

}  // namespace

void AnimationEvents::Add(std::string functionName, std::type_index type, bool (*matches)(Component&),
                          Call call) {
    auto& list = Receivers()[std::move(functionName)];
    for (auto& r : list)
        if (r.type == type) {
            // The entry keeps its place in the list, and that place decides between base class
            // matches.
            r.call = std::move(call);  // registering again replaces
            return;
        }
    list.push_back({type, matches, std::move(call)});
}

bool AnimationEvents::IsRegistered(std::string_view functionName) {
    return Receivers().find(functionName) != Receivers().end();
}

int AnimationEvents::Send(SceneObject& object, const AnimationEvent& event) {
    auto found = Receivers().find(event.functionName);
    if (found == Receivers().end()) return 0;
    // Copied: a receiver may register more methods while we call it.
    std::vector<Receiver> receivers = found->second;
    // By index over the count at the start: a receiver may add components.
    const std::size_t count = object.components().size();
    int delivered = 0;
    // The starting count leaves out components added by a receiver; the live size stops the loop
    // if one removes components.
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->IsMarkedForDestroy()) continue;
        const Receiver* chosen = nullptr;
        for (const auto& r : receivers) {
            if (!r.matches(*c)) continue;
            if (r.type == std::type_index(typeid(*c))) {
                chosen = &r;
                break;
            }
            if (!chosen) chosen = &r;
        }
        if (!chosen) continue;
        chosen->call(*c, event);
        ++delivered;
    }
    return delivered;
}

}  // namespace engine
