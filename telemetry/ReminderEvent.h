#pragma once
// One row when a reminder appears and one when it goes away.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::ReminderEvent : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    int subtype = 0;
    ReminderOnScreen type = ReminderOnScreen::NONE;
    bool appeared = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
