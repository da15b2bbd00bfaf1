#pragma once
// The six columns every state record starts with: one kitchen object or place after an action
// touched it. Never sent itself; the four state records derive from it.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::TrelisState : public SessionedTrelisTable {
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

}  // namespace Orv::Trelis::Tov
