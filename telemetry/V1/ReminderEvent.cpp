/*
 * Exposes a reminder and how it was shown as a row, and describes its columns. Unlike the other
 * tables of this edition that hold enumerations, it passes all its columns through v.Field.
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
    // Described as a number, like trigger. If either member became an enumeration, v.Field would
    // write its name, and NumberedField would be needed to keep the number.
    v.Field("type", type);
    v.Field("multiple", multiple);
    v.Field("reminder_text", reminder_text);
    v.Field("reminder_duration", reminder_duration);
    v.Field("reminder_displayed", reminder_displayed);
}

void VelmoraGameDatabase::ReminderEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("reminder_event"));
    d.Meaning("user_action_id", "uid of the user action written for the same moment");
    d.Meaning("name", "number of the reminder");
    d.Meaning("trigger", "what raised the reminder, as a number");
    d.Meaning("type", "the reminder, as a number");
    d.Meaning("multiple", "whether the reminder may come again (1) or not (0)");
    d.Meaning("reminder_text", "number of the reminder's text");
    // The unit is seconds, whereas the state records count in milliseconds: 5 here is as long as
    // 5000 there.
    d.Meaning("reminder_duration", "how long the reminder is shown, in seconds");
    d.Meaning("reminder_displayed", "whether the reminder was shown (1) or not (0)");
}

}  // namespace Orv::Trelis::V1
