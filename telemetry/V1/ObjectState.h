/*
 * Holds one tool row, whose `type` and `category` come from the action enumerations.
 */
#pragma once
// A tool.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::ObjectState : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    bool contaminated = false;
    InGameObjectTypes contaminated_by = InGameObjectTypes::NONE;
    int contaminiated_since = 0;
    int contaminated_ref = 0;
    LocationEnum location_id = LocationEnum::NONE;
    // An ActionTypes value, whereas the food and location rows keep an InGameObjectTypes in
    // `type`; equal numbers in those tables are not the same thing.
    ActionTypes type = ActionTypes::CLEAN_SOAP;
    ActionCategories category = ActionCategories::CLEANING;
    // Has its own enumeration, separate from the StateVisual of a location row.
    StateVisualObjectState state_visual = StateVisualObjectState::DRY;
    bool loaction_contaminated = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
