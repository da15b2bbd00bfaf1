/*
 * Exposes the six columns common to the state records and describes them. The location, food,
 * object and distraction records list the same columns themselves, in the same order, so a change
 * here has to be made in those four as well.
 */
#include "telemetry/V1/TrelisState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::TrelisState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    // The number is the position in the enumeration's list, counted from 0: NONE is 0,
    // MEAT_CHICKEN is 1 and FRIDGE, the last, is 34.
    NumberedField(v, "contaminated_by", contaminated_by);
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
}

void VelmoraGameDatabase::TrelisState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("trelis_state"));
    d.Meaning("user_action_id",
              "uid of the user action that changed the object (user_action.uid within session_id)");
    d.Meaning("contaminated", "the object is contaminated");
    d.Meaning("contaminated_by", "what contaminated it, NONE while clean");
    d.Meaning("contaminiated_since",
              "milliseconds since it became contaminated (0 at the action that contaminated it)");
    d.Meaning("contaminated_ref", "uid of the user action at which it became contaminated, 0 while clean");
    d.Meaning("location_id", "where the object is");
}

}  // namespace Orv::Trelis::V1
