#pragma once
// Food that is fried in a pan on a lit stove. The pan calls FryFryable every frame while it fries;
// the stove, the pan and the thermometer pause, resume and read it.
#include "engine/scene/Notifier.h"

namespace Game::Scripts::V2 {

class IFryable {
public:
    virtual ~IFryable() = default;

    float maxFryTime = 0.0f;
    // Core temperature, degrees.
    float temperature = 0.0f;
    float doneTemperature = 0.0f;
    bool IsFried = false;
    bool IsFrying = false;

    virtual void FryFryable() = 0;
    virtual void BeginCalculateTemp() = 0;
    virtual void ContinueFrying() = 0;
    virtual void PauseFrying() = 0;

    // Told when the food leaves the heat (the thermometer withdraws its needle).
    engine::Notifier<> OnFryableRemovedFromStove;
    virtual void FryableRemovedFromStove() = 0;
};

}  // namespace Game::Scripts::V2
