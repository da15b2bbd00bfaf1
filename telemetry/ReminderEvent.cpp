/*
 * Presents a reminder row's own four columns to a field visitor, in declaration order, and marks
 * its table name; `type` goes through plain Field, so it travels as a name.
 */
#include "telemetry/ReminderEvent.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::ReminderEvent::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("subtype", subtype);
    v.Field("type", type);
    v.Field("appeared", appeared);
}

void VelmoraGameDatabase_tov::ReminderEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("reminder_event"));
}

}  // namespace Orv::Trelis::Tov
