#pragma once
// Which methods animation events may call. A component type names its callable methods once at
// start-up:
//
//     AnimationEvents::Register<Hand>("DeActivateAnimator", &Hand::DeActivateAnimator);
//     AnimationEvents::Register<Bread>("OnEndOfDropAnimation", &Bread::OnEndOfDropAnimation);
//
// An event then reaches every component of the animated object that has a method under its name
// (enabled or not). A component matched by several registrations (its own class and a base
// class) gets one call: its exact class's, else the one registered first.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/animation/AnimationEvent.h"

namespace engine {

class Component;
class SceneObject;

class AnimationEvents {
public:
    template <class T>
    static void Register(std::string functionName, void (T::*method)()) {
        Add(std::move(functionName), typeid(T), &Matches<T>,
            [method](Component& c, const AnimationEvent&) { (static_cast<T&>(c).*method)(); });
    }
    template <class T>
    static void Register(std::string functionName, void (T::*method)(const AnimationEvent&)) {
        Add(std::move(functionName), typeid(T), &Matches<T>,
            [method](Component& c, const AnimationEvent& e) { (static_cast<T&>(c).*method)(e); });
    }

    // Calls the event's method on every component of `object` that has one; answers how many.
    static int Send(SceneObject& object, const AnimationEvent& event);
    static bool IsRegistered(std::string_view functionName);

private:
    using Call = std::function<void(Component&, const AnimationEvent&)>;
    template <class T>
    static bool Matches(Component& c) {
        return dynamic_cast<T*>(&c) != nullptr;
    }
    static void Add(std::string functionName, std::type_index type, bool (*matches)(Component&), Call call);
};

}  // namespace engine
