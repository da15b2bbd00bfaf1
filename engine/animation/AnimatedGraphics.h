#pragma once
// The components whose colour and picture clips may animate ("color", "alpha" and "sprite"
// tracks). SpriteRenderer is known from the start; another drawing component (a UI image) joins
// with one registration at start-up:
//
//     AnimatedGraphics::Register<Image>(
//         [](Image& i) { return i.color; }, [](Image& i, Color c) { i.color = c; },
//         [](Image& i, std::string_view path) { i.SetSprite(path); });
#include <functional>
#include <string_view>

#include "engine/scene/Math.h"

namespace engine {

class Component;
class SceneObject;

class AnimatedGraphics {
public:
    struct Access {
        std::function<Color(Component&)> getColor;
        std::function<void(Component&, Color)> setColor;
        std::function<void(Component&, std::string_view)> setSprite;
    };
    struct Found {
        Component* component = nullptr;
        const Access* access = nullptr;
    };

    template <class T>
    static void Register(std::function<Color(T&)> getColor, std::function<void(T&, Color)> setColor,
                         std::function<void(T&, std::string_view)> setSprite) {
        Add([](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
            Access{[getColor](Component& c) { return getColor(static_cast<T&>(c)); },
                   [setColor](Component& c, Color v) { setColor(static_cast<T&>(c), v); },
                   [setSprite](Component& c, std::string_view p) { setSprite(static_cast<T&>(c), p); }});
    }

    // The first component of `object` (in component order) of a known graphic type.
    static Found Find(SceneObject& object);

private:
    static void Add(bool (*matches)(Component&), Access access);
};

}  // namespace engine
