/*
 * Exposes the state of a distraction after a user action as a row, and describes its columns. The
 * first six columns are the ones TrelisState also lists, written out again here, followed by four
 * of its own. The table name is a literal and is spelled differently from the class.
 */
#include "telemetry/V1/DistrationState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::DistrationState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    // Works together with contaminated_ref: if action 12 contaminated the object and action 15
    // touches it 3000 ms later, the row of action 15 has 3000 here and 12 in contaminated_ref.
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    NumberedField(v, "distraction_type", distraction_type);
    // Runs from the appearance, not from the contamination: a cat present for 5000 ms and
    // contaminated for 2000 ms gives 5000 here and 2000 in contaminiated_since.
    v.Field("active_time", active_time);
    v.Field("counter", counter);
    v.Field("washed", washed);
}

void VelmoraGameDatabase::DistrationState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("distraction_state"));
    d.Meaning("user_action_id",
              "uid of the user action that changed the object (user_action.uid within session_id)");
    d.Meaning("contaminated", "the object is contaminated");
    d.Meaning("contaminated_by", "what contaminated it, NONE while clean");
    d.Meaning("contaminiated_since",
              "milliseconds since it became contaminated (0 at the action that contaminated it)");
    d.Meaning("contaminated_ref", "uid of the user action at which it became contaminated, 0 while clean");
    d.Meaning("location_id", "where the object is");
    d.Meaning("distraction_type", "the cat or a dropped slice of bread");
    d.Meaning("active_time", "milliseconds the distraction has been present (0 when it appears)");
    d.Meaning("counter", "how many times this distraction has appeared");
    d.Meaning("washed", "the dropped food has been rinsed clean");
}

}  // namespace Orv::Trelis::V1
