/*
 * Describes the row for a judged food-safety action, giving a visitor its fields and the
 * description its table name.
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

// Static, so the table name can be had without making a row.
void VelmoraGameDatabase_tov::IFSAEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("ifsa_event"));
}

}  // namespace Orv::Trelis::Tov
