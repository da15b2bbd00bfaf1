#include "telemetry/ObjectState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::ObjectState::Fields(engine::FieldVisitor& v) {
    TrelisState::Fields(v);
    v.Field("type", type);
    v.Field("category", category);
    v.Field("state_visual", state_visual);
    // The string matches the member's spelling exactly; changing it changes the name the visitor
    // receives.
    v.Field("loaction_contaminated", loaction_contaminated);
}

void VelmoraGameDatabase_tov::ObjectState::Describe(TableDescription& d) {
    // The six inherited columns mean the same here; the table name is this table's own.
    TrelisState::Describe(d);
    d.Mark(TableNameAttribute("object_state"));
    d.Meaning("type", "which tool");
    d.Meaning("category", "its tool category");
    d.Meaning("state_visual", "dry, wet, or wet with detergent");
    d.Meaning("loaction_contaminated", "declared but never set by the game: always false");
}

}  // namespace Orv::Trelis::Tov
