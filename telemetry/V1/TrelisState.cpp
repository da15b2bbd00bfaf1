/*
 * Visits the contamination and location columns of a state row and marks the table as
 * trelis_state. The column name contaminiated_since repeats the spelling of its member, and
 * respelling the string would change the name visitors receive.
 */
#include "telemetry/V1/TrelisState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::TrelisState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
}

void VelmoraGameDatabase::TrelisState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("trelis_state"));
}

}  // namespace Orv::Trelis::V1
