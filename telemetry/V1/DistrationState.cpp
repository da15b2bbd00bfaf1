/*
 * Presents a distraction row to a field visitor, six common columns first and then its own four,
 * and marks the table name.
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
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    // Like the two enumerations above, this needs NumberedField to stay a number.
    NumberedField(v, "distraction_type", distraction_type);
    v.Field("active_time", active_time);
    v.Field("counter", counter);
    v.Field("washed", washed);
}

void VelmoraGameDatabase::DistrationState::Describe(TableDescription& d) {
    // The table name is spelled differently from the class, so a search for one misses the other.
    d.Mark(TableNameAttribute("distraction_state"));
}

}  // namespace Orv::Trelis::V1
