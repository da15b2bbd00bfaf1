/*
 * Hands the four members of a judged action to a visitor by column name, and gives the table its
 * name and each column a meaning.
 */
#include "telemetry/IFSAEvent.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::IFSAEvent::Fields(engine::FieldVisitor& v) {
    v.Field("subtype", subtype);
    v.Field("type", type);
    v.Field("user_action_uid", user_action_uid);
    v.Field("correct_handling", correct_handling);
}

void VelmoraGameDatabase_tov::IFSAEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("ifsa_event"));
    d.Meaning("subtype", "which tracked check: a two-digit code whose tens digit is the type's number");
    d.Meaning("type", "the important food-safety action judged");
    // With 7 as the last written uid, check 21 stores 8 because it is decided before its action's
    // row is written, while check 11 stores 7.
    d.Meaning("user_action_uid",
              "the user action the decision belongs to (user_action.uid within session_id; uid or uid + 1 "
              "per check)");
    d.Meaning("correct_handling", "the player handled it correctly");
}

}  // namespace Orv::Trelis::Tov
