/*
 * Exposes the state of a kitchen tool after a user action as a row, and describes its columns. The
 * six common columns are repeated at the start, so a change to them in TrelisState does not reach
 * this table by itself.
 */
#include "telemetry/V1/ObjectState.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::ObjectState::Fields(engine::FieldVisitor& v) {
    v.Field("user_action_id", user_action_id);
    v.Field("contaminated", contaminated);
    NumberedField(v, "contaminated_by", contaminated_by);
    // 0 does not mean clean here: when action 12 contaminates the tool, its row has contaminated
    // true, 0 in this column and 12 in contaminated_ref. Test contaminated instead.
    v.Field("contaminiated_since", contaminiated_since);
    v.Field("contaminated_ref", contaminated_ref);
    NumberedField(v, "location_id", location_id);
    NumberedField(v, "type", type);
    NumberedField(v, "category", category);
    // LocationState has a column of the same name with other meanings, clean or dirty, so a number
    // stored here must not be decoded with that list.
    NumberedField(v, "state_visual", state_visual);
    v.Field("loaction_contaminated", loaction_contaminated);
}

void VelmoraGameDatabase::ObjectState::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("object_state"));
    d.Meaning("user_action_id",
              "uid of the user action that changed the object (user_action.uid within session_id)");
    d.Meaning("contaminated", "the object is contaminated");
    d.Meaning("contaminated_by", "what contaminated it, NONE while clean");
    d.Meaning("contaminiated_since",
              "milliseconds since it became contaminated (0 at the action that contaminated it)");
    d.Meaning("contaminated_ref", "uid of the user action at which it became contaminated, 0 while clean");
    d.Meaning("location_id", "where the object is");
    d.Meaning("type", "which tool");
    d.Meaning("category", "its tool category");
    d.Meaning("state_visual", "dry, wet, or wet with detergent");
    d.Meaning("loaction_contaminated", "declared but never set by the game: always false");
}

}  // namespace Orv::Trelis::V1
