/*
 * Passes the eight integer columns of a reminder row to the visitor with plain Field calls, since
 * none of them has an enumeration type that would need NumberedField, and marks the table as
 * reminder_event.
 */
#include "telemetry/V1/ReminderEvent.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::ReminderEvent::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("name", name);
    v.Field("trigger", trigger);
    v.Field("type", type);
    v.Field("multiple", multiple);
    v.Field("reminder_text", reminder_text);
    v.Field("reminder_duration", reminder_duration);
    v.Field("reminder_displayed", reminder_displayed);
}

void VelmoraGameDatabase::ReminderEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("reminder_event"));
}

}  // namespace Orv::Trelis::V1
