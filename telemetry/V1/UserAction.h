/*
 * Declares the row for one action or event, together with what was in hand, on screen and open at
 * that moment. A new row describes nothing: its numbers are 0 and its flags false.
 */
#pragma once
// A user action or game event, as in the current edition but without `pid`.
#include "research_client/FullTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::UserAction : public FullTrelisTable {
public:
    int uid = 0;
    int recipe_id = 0;
    int module_id = 0;
    // NONE is the first name in the lists of all four enumerations used here, so it serves as the
    // unset value.
    EventTypes event_id = EventTypes::NONE;
    LocationEnum current_location_id = LocationEnum::NONE;
    ReminderOnScreen reminder_on_screen = ReminderOnScreen::NONE;
    int distraction_present = 0;
    bool soap_on_hand = false;
    InGameObjectTypes object_in_hand = InGameObjectTypes::NONE;
    bool hands_contaminated = false;
    bool fridge_open = false;
    int timer_time = 0;
    bool user_initiated_action_boolean = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
