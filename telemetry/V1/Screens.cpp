/*
 * Exposes a screen as two plain numbers and describes them. The table derives from
 * BareTrelisTable, so its rows belong to no play session.
 */
#include "telemetry/V1/Screens.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::Screens::Fields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("screen", screen);
}

void VelmoraGameDatabase::Screens::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("screens"));
    d.Meaning("name", "number of the screen's name");
    d.Meaning("screen", "number of the screen");
}

}  // namespace Orv::Trelis::V1
