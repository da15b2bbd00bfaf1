#pragma once
// Component types by name, for layout documents, references ("Kitchen/Sink:Sink") and tools.
// Each module registers its component types once at start-up:
//
//     ComponentRegistry::Register<Sink>("Sink");
//
// Registering gives the type its name everywhere (documents, written references, messages).
// "Transform" is always registered.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentType.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        Add(ComponentType::Of<T>(), std::move(name));
    }
    static const ComponentType* Find(std::string_view name);
    static bool IsRegistered(std::string_view name) { return Find(name) != nullptr; }
    // Every registered name, sorted.
    static std::vector<std::string> TypeNames();

private:
    static void Add(ComponentType& type, std::string name);
};

}  // namespace engine
