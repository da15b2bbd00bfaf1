/*
 * Describes the distraction row, which extends the fields shared by state rows with its own.
 */
#include "telemetry/DistrationState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::DistrationState::Fields(engine::FieldVisitor& v) {
    // The base fields are visited first, so they come ahead of the ones added here.
    TrelisState::Fields(v);
    v.Field("distraction_type", distraction_type);
    v.Field("active_time", active_time);
    v.Field("counter", counter);
    v.Field("washed", washed);
}

void VelmoraGameDatabase_tov::DistrationState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("distraction_state"));
}

}  // namespace Orv::Trelis::Tov
