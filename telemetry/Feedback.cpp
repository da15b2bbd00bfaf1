/*
 * Passes the four members of a feedback row to a visitor under their column names, and describes
 * the table under those same names.
 */
#include "telemetry/Feedback.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::Feedback::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    // The string keeps the member's spelling and Describe repeats it for the meaning, so a rename
    // has to change both calls together.
    v.Field("feecback_type", feecback_type);
    v.Field("num_correct", num_correct);
    v.Field("total_num", total_num);
}

void VelmoraGameDatabase_tov::Feedback::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("feedback"));
    d.Meaning("user_action_id",
              "uid of the user action current when the feedback page was shown (user_action.uid within "
              "session_id)");
    d.Meaning("feecback_type", "which feedback item");
    d.Meaning("num_correct", "how many of the item's tracked actions the player did right");
    d.Meaning("total_num", "how many of the item's actions were tracked");
}

}  // namespace Orv::Trelis::Tov
