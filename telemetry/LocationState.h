#pragma once
// A fixed place (the sink, a worktop, the stove) after an action touched it.
#include "telemetry/TrelisState.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::LocationState : public TrelisState {
public:
    InGameObjectTypes type = InGameObjectTypes::NONE;
    StateVisual state_visual = StateVisual::LOOKS_CLEAN;
    StateWater state_water = StateWater::NONE;
    StateSoap state_soap = StateSoap::NONE;
    StateStove state_stove = StateStove::NONE;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
