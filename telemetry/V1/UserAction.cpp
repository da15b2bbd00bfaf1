/*
 * Exposes one action of a run, with the situation around it, as a row and describes its columns.
 * The uid is what other tables refer to: user_action_id in the state and reminder records, and
 * contaminated_ref for the action that contaminated an object. Uids count within a run, so a
 * lookup needs the session as well.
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
    NumberedField(v, "event_id", event_id);
    NumberedField(v, "current_location_id", current_location_id);
    NumberedField(v, "reminder_on_screen", reminder_on_screen);
    // This is a count, not a flag: two distractions at once give 2.
    v.Field("distraction_present", distraction_present);
    v.Field("soap_on_hand", soap_on_hand);
    NumberedField(v, "object_in_hand", object_in_hand);
    v.Field("hands_contaminated", hands_contaminated);
    v.Field("fridge_open", fridge_open);
    // Truncation means 12.9 seconds left is stored as 12, and 0.4 as 0. A 0 can therefore mean the
    // last second as well as no known countdown.
    v.Field("timer_time", timer_time);
    v.Field("user_initiated_action_boolean", user_initiated_action_boolean);
}

void VelmoraGameDatabase::UserAction::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("user_action"));
    d.Meaning("uid", "number of the action within the run: 1 for the run's first row, then one more per row");
    d.Meaning("recipe_id", "id of the current recipe in the study content; 0 until a recipe is set");
    d.Meaning("module_id", "id of the module selected when the run started; 0 if none");
    d.Meaning("event_id", "what happened");
    d.Meaning("current_location_id",
              "where it happened, where the action names a place; else NONE or the last place set");
    d.Meaning("reminder_on_screen", "the reminder shown at that moment, NONE if none");
    d.Meaning("distraction_present", "number of distractions present at that moment");
    d.Meaning("soap_on_hand", "the hand carries soap");
    d.Meaning("object_in_hand", "what the hand holds, NONE if empty");
    d.Meaning("hands_contaminated", "the hand is contaminated, as last read from the hand");
    d.Meaning("fridge_open", "the fridge door is open");
    d.Meaning("timer_time",
              "seconds left on the recipe's countdown, truncated (the countdown's setting at RECIPE_START); "
              "0 while none is known");
    d.Meaning("user_initiated_action_boolean", "the player caused this action (false: the game did)");
}

}  // namespace Orv::Trelis::V1
