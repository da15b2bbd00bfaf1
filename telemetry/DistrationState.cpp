/*
 * Extends the TrelisState row with four distraction columns, in the field visit and in the table
 * description alike. Each method runs its base version first and then adds its own part.
 */
#include "telemetry/DistrationState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::DistrationState::Fields(engine::FieldVisitor& v) {
    // Without this call the inherited columns would be missing from the visit.
    TrelisState::Fields(v);
    v.Field("distraction_type", distraction_type);
    v.Field("active_time", active_time);
    v.Field("counter", counter);
    v.Field("washed", washed);
}

void VelmoraGameDatabase_tov::DistrationState::Describe(TableDescription& d) {
    // The six inherited columns mean the same here; the table name is this table's own.
    TrelisState::Describe(d);
    // Given as text, so renaming the class does not change the table.
    d.Mark(TableNameAttribute("distraction_state"));
    d.Meaning("distraction_type", "the cat or a dropped slice of bread");
    d.Meaning("active_time", "milliseconds the distraction has been present (0 when it appears)");
    d.Meaning("counter", "how many times this distraction has appeared");
    d.Meaning("washed", "the dropped food has been rinsed clean");
}

}  // namespace Orv::Trelis::Tov
