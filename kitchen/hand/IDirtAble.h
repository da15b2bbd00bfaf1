#pragma once
// A surface that shows dirt (a counter section the cat sat on) and is wiped clean.
#include "engine/render/Picture.h"

namespace Game::Scripts::V2 {

class InteractableObject;

class IDirtAble {
public:
    virtual ~IDirtAble() = default;

    // True from the end of a completed wipe until the wiping hold is released.
    bool IsCleaned = false;
    bool LooksDirty = false;

    virtual void AddDirt(const engine::Picture& dirtySprite, InteractableObject* dirtAddedObject) = 0;
    virtual void Clean() = 0;
};

}  // namespace Game::Scripts::V2
