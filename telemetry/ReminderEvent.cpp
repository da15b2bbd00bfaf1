/*
 * Maps one reminder row to named columns and gives the table its name and meanings. Column names
 * are literals in both methods, so a rename has to be made in each.
 */
#include "telemetry/ReminderEvent.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::ReminderEvent::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("subtype", subtype);
    // type is an enumeration and goes through v.Field, so it travels as its name, not its number.
    v.Field("type", type);
    v.Field("appeared", appeared);
}

void VelmoraGameDatabase_tov::ReminderEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("reminder_event"));
    d.Meaning("user_action_id",
              "uid of the user action written for the same moment (user_action.uid within session_id)");
    d.Meaning("subtype", "the reminder's subtype: which tracked check raised it");
    d.Meaning("type", "the reminder");
    d.Meaning("appeared", "true when it appeared, false when it went away");
}

}  // namespace Orv::Trelis::Tov
