/*
 * Holds one row for a fixed place, with separate look, water, soap and stove states.
 */
#pragma once
// A fixed place; the six common columns are repeated here rather than inherited.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::LocationState : public SessionedTrelisTable {
public:
    // The food, object and distraction rows of V1 declare these same six members, so a change to a
    // shared column has to be made in all four classes.
    int user_action_id = 0;
    bool contaminated = false;
    InGameObjectTypes contaminated_by = InGameObjectTypes::NONE;
    int contaminiated_since = 0;
    int contaminated_ref = 0;
    LocationEnum location_id = LocationEnum::NONE;
    InGameObjectTypes type = InGameObjectTypes::NONE;
    // Starts as LOOKS_CLEAN, where the other three states start as NONE.
    StateVisual state_visual = StateVisual::LOOKS_CLEAN;
    StateWater state_water = StateWater::NONE;
    StateSoap state_soap = StateSoap::NONE;
    StateStove state_stove = StateStove::NONE;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
