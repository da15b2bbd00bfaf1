/*
 * Presents a food row to a field visitor, six common columns first and then its own five, and
 * marks the table name.
 */
#include "telemetry/V1/FoodState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::FoodState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    // These three columns and the two enumerations above go out as numbers, so a reader needs the
    // matching enumeration to interpret each one; `state` takes its numbers from FoodStatus.
    NumberedField(v, "type", type);
    NumberedField(v, "category", category);
    NumberedField(v, "state", state);
    v.Field("done_boolean", done_boolean);
    v.Field("washed", washed);
}

void VelmoraGameDatabase::FoodState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("food_state"));
}

}  // namespace Orv::Trelis::V1
