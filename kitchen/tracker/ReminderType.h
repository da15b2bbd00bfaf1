#pragma once
// The reminder strategy of the session, chosen by the launch parameter "r".
#include "engine/json/EnumNames.h"

namespace Game::Scripts::V2 {

enum class ReminderType { Control = 0, Reminder = 1, MultipleReminders = 2 };

ENGINE_ENUM_NAMES(ReminderType, {ReminderType::Control, "Control"}, {ReminderType::Reminder, "Reminder"},
                  {ReminderType::MultipleReminders, "MultipleReminders"})

}  // namespace Game::Scripts::V2
