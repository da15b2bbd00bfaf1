#include "platform_server/KnownTables.h"

namespace platform_server {

namespace {

// The six columns every kitchen state row starts with.
std::vector<ColumnDefinition> StateColumns(std::vector<ColumnDefinition> own) {
    std::vector<ColumnDefinition> columns{
        {"user_action_id", ColumnType::Int32},   {"contaminated", ColumnType::Bool},
        {"contaminated_by", ColumnType::Enum},   {"contaminiated_since", ColumnType::Int32},
        {"contaminated_ref", ColumnType::Int32}, {"location_id", ColumnType::Enum},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

}  // namespace

void RegisterKnownTables(SchemaRegistry& registry) {
    using T = ColumnType;
    registry.Register({"UserAction",
                       "user_action",
                       {
                           {"uid", T::Int32},
                           {"recipe_id", T::Int32},
                           {"module_id", T::Int32},
                           {"event_id", T::Enum},
                           {"current_location_id", T::Enum},
                           {"reminder_on_screen", T::Enum},
                           {"distraction_present", T::Int32},
                           {"soap_on_hand", T::Bool},
                           {"object_in_hand", T::Enum},
                           {"hands_contaminated", T::Bool},
                           {"fridge_open", T::Bool},
                           {"timer_time", T::Int32},
                           {"user_initiated_action_boolean", T::Bool},
                           {"pid", T::Text},
                       }});
    registry.Register({"AppSettings",
                       "app_settings",
                       {{"language", T::Enum}, {"music_volume", T::Int32}, {"sfx_volume", T::Int32}}});
    registry.Register({"Feedback",
                       "feedback",
                       {{"user_action_id", T::Int32},
                        {"feecback_type", T::Enum},
                        {"num_correct", T::Int32},
                        {"total_num", T::Int32}}});
    registry.Register({"TrelisState", "trelis_state", StateColumns({})});
    registry.Register({"LocationState", "location_state",
                       StateColumns({{"type", T::Enum},
                                     {"state_visual", T::Enum},
                                     {"state_water", T::Enum},
                                     {"state_soap", T::Enum},
                                     {"state_stove", T::Enum}})});
    registry.Register({"FoodState", "food_state",
                       StateColumns({{"type", T::Enum},
                                     {"category", T::Enum},
                                     {"state", T::Enum},
                                     {"done_boolean", T::Bool},
                                     {"washed", T::Bool}})});
    registry.Register({"ObjectState", "object_state",
                       StateColumns({{"type", T::Enum},
                                     {"category", T::Enum},
                                     {"state_visual", T::Enum},
                                     {"loaction_contaminated", T::Bool}})});
    registry.Register({"DistrationState", "distraction_state",
                       StateColumns({{"distraction_type", T::Enum},
                                     {"active_time", T::Int32},
                                     {"counter", T::Int32},
                                     {"washed", T::Bool}})});
    registry.Register({"IFSAEvent",
                       "ifsa_event",
                       {{"subtype", T::Int32},
                        {"type", T::Enum},
                        {"user_action_uid", T::Int32},
                        {"correct_handling", T::Bool}}});
    registry.Register(
        {"ReminderEvent",
         "reminder_event",
         {{"user_action_id", T::Int32}, {"subtype", T::Int32}, {"type", T::Enum}, {"appeared", T::Bool}}});
}

}  // namespace platform_server
