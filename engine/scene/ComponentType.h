#pragma once
// One descriptor per component class: its name (the registered name, else the bare class name),
// a factory, and a type test. A component remembers its descriptor, so that a clone can be made of
// it and layout documents and tools can name it.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/scene/TypeName.h"

namespace engine {

class Component;

struct ComponentType {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    bool (*matches)(const Component&);

    template <class T>
    static ComponentType& Of() {
        static ComponentType descriptor{
            ShortTypeName<T>(), std::type_index(typeid(T)),
            []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
        return descriptor;
    }
};

}  // namespace engine
