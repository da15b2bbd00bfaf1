#pragma once
// A distraction (the cat or a dropped slice of bread). Travels as "DistrationState",
// stored in "distraction_state".
#include "telemetry/TrelisState.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::DistrationState : public TrelisState {
public:
    distractionType distraction_type = distractionType::DISTRACT_CAT;
    int active_time = 0;
    int counter = 0;
    bool washed = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
