/*
 * Presents the six shared state columns to a field visitor and marks a table name; both
 * enumerations go through plain Field.
 */
#include "telemetry/TrelisState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::TrelisState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    v.Field("contaminated_by", contaminated_by);
    // This string is the column key, and the V1 state rows spell it the same way.
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    v.Field("location_id", location_id);
}

void VelmoraGameDatabase_tov::TrelisState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("trelis_state"));
}

}  // namespace Orv::Trelis::Tov
