/*
 * Declares a sessioned reminder row of eight int columns that start at 0; even name, type and
 * reminder_text are numbers here, so a reader of the row gets no text from them.
 */
#pragma once
// A reminder, described by numbers only in this edition.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::ReminderEvent : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    int name = 0;
    int trigger = 0;
    int type = 0;
    int multiple = 0;
    int reminder_text = 0;
    int reminder_duration = 0;
    int reminder_displayed = 0;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
