/*
 * Holds one food row, whose members all have defaults, so a new row can be visited before anything
 * is assigned.
 */
#pragma once
// A food item; `state` is a FoodStatus in this edition.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::FoodState : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    bool contaminated = false;
    InGameObjectTypes contaminated_by = InGameObjectTypes::NONE;
    int contaminiated_since = 0;
    int contaminated_ref = 0;
    LocationEnum location_id = LocationEnum::NONE;
    InGameObjectTypes type = InGameObjectTypes::NONE;
    // Unlike `type`, neither this nor `state` defaults to NONE: a row that nobody fills in reads
    // as whole meat, so set both for each item.
    FoodCategory category = FoodCategory::MEAT;
    FoodStatus state = FoodStatus::WHOLE;
    bool done_boolean = false;
    bool washed = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
