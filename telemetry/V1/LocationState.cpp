/*
 * Presents a place to a field visitor, six common columns first and then its type and four state
 * columns, and marks the table name.
 */
#include "telemetry/V1/LocationState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::LocationState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    NumberedField(v, "type", type);
    // Each of the four states has its own enumeration, so the same number in two of these columns
    // need not mean the same thing.
    NumberedField(v, "state_visual", state_visual);
    NumberedField(v, "state_water", state_water);
    NumberedField(v, "state_soap", state_soap);
    NumberedField(v, "state_stove", state_stove);
}

void VelmoraGameDatabase::LocationState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("location_state"));
}

}  // namespace Orv::Trelis::V1
