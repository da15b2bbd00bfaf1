/*
 * Describes the tool row by adding its own fields to those shared by state rows.
 */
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
    d.Mark(TableNameAttribute("object_state"));
}

}  // namespace Orv::Trelis::Tov
