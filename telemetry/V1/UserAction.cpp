/*
 * Visits the thirteen columns of a user action row in the order in which the class declares them,
 * and marks the table as user_action. Each column string equals its member name.
 */
#include "telemetry/V1/UserAction.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::UserAction::Fields(engine::FieldVisitor& v) {
    v.Field("uid", uid);
    v.Field("recipe_id", recipe_id);
    v.Field("module_id", module_id);
    // The four enumeration columns go through NumberedField; the integers and flags around them
    // need no conversion and use Field.
    NumberedField(v, "event_id", event_id);
    NumberedField(v, "current_location_id", current_location_id);
    NumberedField(v, "reminder_on_screen", reminder_on_screen);
    v.Field("distraction_present", distraction_present);
    v.Field("soap_on_hand", soap_on_hand);
    NumberedField(v, "object_in_hand", object_in_hand);
    v.Field("hands_contaminated", hands_contaminated);
    v.Field("fridge_open", fridge_open);
    v.Field("timer_time", timer_time);
    v.Field("user_initiated_action_boolean", user_initiated_action_boolean);
}

void VelmoraGameDatabase::UserAction::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("user_action"));
}

}  // namespace Orv::Trelis::V1
