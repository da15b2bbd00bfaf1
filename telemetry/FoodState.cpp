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
    // The six inherited columns mean the same here; the table name is this table's own.
    TrelisState::Describe(d);
    d.Mark(TableNameAttribute("food_state"));
    d.Meaning("type", "which food");
    d.Meaning("category", "its food category");
    d.Meaning("state", "whole, cut, fried or overcooked");
    d.Meaning("done_boolean", "the food counts as done (cooked)");
    d.Meaning("washed", "the food has been rinsed clean");
}

}  // namespace Orv::Trelis::Tov
