#pragma once
// Something that can carry germs: whether it does, what it got them from, and since when.
// The state lives here so that every carrier (food, tools, counters, the hand, the floor) keeps it
// the same way; the tracker and the telemetry read it through this interface.
#include "engine/async/Time.h"
#include "engine/scene/Ref.h"

namespace Game::Scripts::V2 {

class IContaminable {
public:
    // Seconds of the frame loop's unscaled time (Time::unscaledTime): the real time of a play, and
    // the same again when its input trace is replayed. The rows report how long ago it was.
    using TimeStamp = double;

    virtual ~IContaminable() = default;

    bool Contaminated = false;
    // The carrier it was contaminated by (null: by nothing, or the source is gone).
    engine::Ref<IContaminable> ContaminatedBy;
    TimeStamp ContaminatedTimeStamp = 0.0;

    // Contaminated by `source` (may be null), stamped now.
    void ContaminateBy(IContaminable* source) {
        Contaminated = true;
        ContaminatedBy = source;
        ContaminatedTimeStamp = engine::Time::unscaledTime();
    }
    void ClearContamination() {
        Contaminated = false;
        ContaminatedBy = nullptr;
    }
};

}  // namespace Game::Scripts::V2
