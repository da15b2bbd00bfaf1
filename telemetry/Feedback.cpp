/*
 * Describes the feedback row by naming its fields for a visitor and its table for the description.
 */
#include "telemetry/Feedback.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

// The name strings are separate from the members, so renaming a member does not rename its field.
void VelmoraGameDatabase_tov::Feedback::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("feecback_type", feecback_type);
    v.Field("num_correct", num_correct);
    v.Field("total_num", total_num);
}

void VelmoraGameDatabase_tov::Feedback::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("feedback"));
}

}  // namespace Orv::Trelis::Tov
