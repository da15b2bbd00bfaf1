/*
 * Visits and describes a place's state on top of the inherited columns: both methods call
 * TrelisState first, then add the same five column names.
 */
#include "telemetry/LocationState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::LocationState::Fields(engine::FieldVisitor& v) {
    // Reaches the inherited columns, which the five calls below leave out, and visits them first.
    TrelisState::Fields(v);
    v.Field("type", type);
    v.Field("state_visual", state_visual);
    v.Field("state_water", state_water);
    v.Field("state_soap", state_soap);
    v.Field("state_stove", state_stove);
}

void VelmoraGameDatabase_tov::LocationState::Describe(TableDescription& d) {
    // The six inherited columns mean the same here; the table name is this table's own.
    TrelisState::Describe(d);
    d.Mark(TableNameAttribute("location_state"));
    d.Meaning("type", "which place: SINK, COUNTERTOP or STOVE");
    d.Meaning("state_visual", "the place looks clean or dirty");
    // NONE is also the member's default, so a stove row holds it unless code sets it.
    d.Meaning("state_water", "water in the sink (NONE for the other places)");
    d.Meaning("state_soap", "dishwashing liquid in the sink (NONE for the other places)");
    d.Meaning("state_stove", "the stove is on or off (NONE for the other places)");
}

}  // namespace Orv::Trelis::Tov
