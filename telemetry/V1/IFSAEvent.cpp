/*
 * Presents a judged action to a field visitor and marks the table name.
 */
#include "telemetry/V1/IFSAEvent.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::IFSAEvent::Fields(engine::FieldVisitor& v) {
    v.Field("subtype", subtype);
    NumberedField(v, "type", type);
    // The key ends in `uid` here, while the V1 state rows use `user_action_id`; queries must use
    // each table's own key.
    v.Field("user_action_uid", user_action_uid);
    v.Field("correct_handling", correct_handling);
}

void VelmoraGameDatabase::IFSAEvent::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("ifsa_event"));
}

}  // namespace Orv::Trelis::V1
