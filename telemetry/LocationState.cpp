/*
 * Describes the row for a fixed place, adding its separate look, water, soap and stove states to
 * the shared state fields.
 */
#include "telemetry/LocationState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::LocationState::Fields(engine::FieldVisitor& v) {
    // Named explicitly because this Fields hides the base one; an unqualified call would recurse.
    TrelisState::Fields(v);
    v.Field("type", type);
    v.Field("state_visual", state_visual);
    v.Field("state_water", state_water);
    v.Field("state_soap", state_soap);
    v.Field("state_stove", state_stove);
}

void VelmoraGameDatabase_tov::LocationState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("location_state"));
}

}  // namespace Orv::Trelis::Tov
