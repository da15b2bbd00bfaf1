#pragma once
// Something that can carry germs: whether it does, what it got them from, and since when (UTC).
// The state lives here so that every carrier (food, tools, counters, the hand, the floor) keeps it
// the same way; the tracker and the telemetry read it through this interface.
#include <chrono>

#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class IContaminable {
public:
    using TimeStamp = std::chrono::system_clock::time_point;

    virtual ~IContaminable() = default;

    bool Contaminated = false;
    // The carrier it was contaminated by (null: by nothing, or the source is gone).
    engine::Ref<IContaminable> ContaminatedBy;
    TimeStamp ContaminatedTimeStamp{};

    // Contaminated by `source` (may be null), stamped now.
    void ContaminateBy(IContaminable* source) {
        Contaminated = true;
        ContaminatedBy = source;
        ContaminatedTimeStamp = std::chrono::system_clock::now();
    }
    void ClearContamination() {
        Contaminated = false;
        ContaminatedBy = nullptr;
    }
};

}  // namespace Game::Scripts::V2
