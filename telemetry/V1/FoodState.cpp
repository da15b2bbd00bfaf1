/*
 * Exposes the state of a food after a user action as a row, and describes its columns. The six
 * common columns come first, then what the food is and how far its preparation has gone.
 * Enumerations pass through NumberedField and the other members through v.Field, so a reader of
 * stored rows needs the enumeration lists to interpret the numbers.
 */
#include "telemetry/V1/FoodState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::FoodState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    v.Field("contaminiated_since", contaminiated_since);
    // 0 can stand for clean because action uids start at 1, so it never points at a real action.
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    NumberedField(v, "type", type);
    NumberedField(v, "category", category);
    NumberedField(v, "state", state);
    // Doneness has its own column, so it is read from here and not worked out from state.
    v.Field("done_boolean", done_boolean);
    v.Field("washed", washed);
}

void VelmoraGameDatabase::FoodState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("food_state"));
    d.Meaning("user_action_id",
              "uid of the user action that changed the object (user_action.uid within session_id)");
    d.Meaning("contaminated", "the object is contaminated");
    d.Meaning("contaminated_by", "what contaminated it, NONE while clean");
    d.Meaning("contaminiated_since",
              "milliseconds since it became contaminated (0 at the action that contaminated it)");
    d.Meaning("contaminated_ref", "uid of the user action at which it became contaminated, 0 while clean");
    d.Meaning("location_id", "where the object is");
    d.Meaning("type", "which food");
    d.Meaning("category", "its food category");
    d.Meaning("state", "whole, cut, fried or overcooked");
    d.Meaning("done_boolean", "the food counts as done (cooked)");
    d.Meaning("washed", "the food has been rinsed clean");
}

}  // namespace Orv::Trelis::V1
