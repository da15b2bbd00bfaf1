/*
 * Keeps one map from name to component descriptor, which Add fills and the lookups read. The
 * descriptors are the static ones from ComponentType::Of, so the map owns nothing and Add can
 * write the name straight into them.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::map<std::string, ComponentType*, std::less<>>& Types() {
    // Built on the first call, so a registration made during static initialisation still finds a
    // ready map.
    static std::map<std::string, ComponentType*, std::less<>> types = [] {
        std::map<std::string, ComponentType*, std::less<>> initial;
        auto& transform = ComponentType::Of<Transform>();
        transform.name = "Transform";
        initial.emplace("Transform", &transform);
        return initial;
    }();
    return types;
}

}  // namespace

void ComponentRegistry::Add(ComponentType& type, std::string name) {
    auto& types = Types();
    auto it = types.find(name);
    // The first type to claim a name keeps it; adding the same type again under its current name
    // changes nothing.
    if (it != types.end() && it->second != &type) {
        Log::Error("ComponentRegistry: \"" + name + "\" is already the name of another component type");
        return;
    }
    if (type.name != name) {
        // A type registered under a second name keeps only the newest one.
        std::erase_if(types, [&](const auto& entry) { return entry.second == &type; });
    }
    type.name = name;
    types[std::move(name)] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

}  // namespace engine
