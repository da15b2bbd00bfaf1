/*
 * Presents a tool row to a field visitor, six common columns first and then its own four, and
 * marks the table name.
 */
#include "telemetry/V1/ObjectState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::ObjectState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    NumberedField(v, "type", type);
    NumberedField(v, "category", category);
    NumberedField(v, "state_visual", state_visual);
    // The key repeats the member's spelling exactly. The string is what names the column, so
    // renaming the member alone leaves the column as it is.
    v.Field("loaction_contaminated", loaction_contaminated);
}

void VelmoraGameDatabase::ObjectState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("object_state"));
}

}  // namespace Orv::Trelis::V1
