#pragma once
// A reminder the tracker may pop up: its text key and the codes under which the telemetry
// records its appearing and disappearing.
#include <string>

#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {

struct Reminder {
    using ReminderOnScreen = Orv::Trelis::Tov::VelmoraGameDatabase_tov::ReminderOnScreen;

    std::string localizationString;
    int subType = 0;
    // Set once it has been displayed (or would have been, had a box been free).
    bool Shown = false;
    ReminderOnScreen reminderTrelisType = ReminderOnScreen::NONE;
};

}  // namespace Game::Scripts::V2
