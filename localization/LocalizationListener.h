#pragma once
// Tells the rest of its object that the object's text has just been set by a translation pass or
// a language change (a layout that must be rebuilt around the new text, say).
//
//     listener->Listen.AddListener([this] { FitToText(); });
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace Orv {

class LocalizationListener : public engine::Component {
public:
    engine::ui::UIEvent<> Listen;

    // Raises the listener of `object`, if it has one (enabled or not).
    static void RaiseOn(const engine::SceneObject& object);
};

}  // namespace Orv
