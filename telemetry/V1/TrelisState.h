#pragma once
// The six columns the state records of this edition repeat at their start.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::TrelisState : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    bool contaminated = false;
    InGameObjectTypes contaminated_by = InGameObjectTypes::NONE;
    int contaminiated_since = 0;
    int contaminated_ref = 0;
    LocationEnum location_id = LocationEnum::NONE;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
