/*
 * Holds one distraction row, with the columns shared by the V1 state rows declared directly in the
 * class.
 */
#pragma once
// A distraction.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::DistrationState : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    bool contaminated = false;
    InGameObjectTypes contaminated_by = InGameObjectTypes::NONE;
    int contaminiated_since = 0;
    int contaminated_ref = 0;
    LocationEnum location_id = LocationEnum::NONE;
    // The default is not NONE, so a row left unset here carries DISTRACT_CAT and looks the same as
    // one set to it.
    distractionType distraction_type = distractionType::DISTRACT_CAT;
    int active_time = 0;
    int counter = 0;
    bool washed = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
