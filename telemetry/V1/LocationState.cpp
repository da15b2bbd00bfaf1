/*
 * Exposes the state of a kitchen place after a user action as a row, and describes its columns.
 * One table serves sinks, countertops and stoves, so it carries the state columns of all three,
 * and type tells which of them apply to a row.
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
    NumberedField(v, "state_visual", state_visual);
    // The last three columns depend on type. A SINK row can have water and soap values but NONE
    // for the stove, a STOVE row has NONE for water and soap, and a COUNTERTOP row has NONE in all
    // three.
    NumberedField(v, "state_water", state_water);
    NumberedField(v, "state_soap", state_soap);
    NumberedField(v, "state_stove", state_stove);
}

void VelmoraGameDatabase::LocationState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("location_state"));
    d.Meaning("user_action_id",
              "uid of the user action that changed the object (user_action.uid within session_id)");
    d.Meaning("contaminated", "the object is contaminated");
    d.Meaning("contaminated_by", "what contaminated it, NONE while clean");
    d.Meaning("contaminiated_since",
              "milliseconds since it became contaminated (0 at the action that contaminated it)");
    d.Meaning("contaminated_ref", "uid of the user action at which it became contaminated, 0 while clean");
    d.Meaning("location_id", "where the object is");
    d.Meaning("type", "which place: SINK, COUNTERTOP or STOVE");
    // state_visual is about looks and is separate from contaminated, so neither column should be
    // worked out from the other.
    d.Meaning("state_visual", "the place looks clean or dirty");
    d.Meaning("state_water", "water in the sink (NONE for the other places)");
    d.Meaning("state_soap", "dishwashing liquid in the sink (NONE for the other places)");
    d.Meaning("state_stove", "the stove is on or off (NONE for the other places)");
}

}  // namespace Orv::Trelis::V1
