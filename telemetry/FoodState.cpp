/*
 * Describes the food row, adding what is particular to food to the fields that state rows share.
 */
#include "telemetry/FoodState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::FoodState::Fields(engine::FieldVisitor& v) {
    // Without this call the visitor would not see the inherited fields.
    TrelisState::Fields(v);
    v.Field("type", type);
    v.Field("category", category);
    v.Field("state", state);
    v.Field("done_boolean", done_boolean);
    v.Field("washed", washed);
}

void VelmoraGameDatabase_tov::FoodState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("food_state"));
}

}  // namespace Orv::Trelis::Tov
