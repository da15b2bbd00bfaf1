/*
 * Holds one judged action, as a subtype, a type, an action number and a verdict.
 */
#pragma once
// A judged important food-safety action.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::IFSAEvent : public SessionedTrelisTable {
public:
    int subtype = 0;
    IfsaType type = IfsaType::NONE;
    int user_action_uid = 0;
    // Starts as false, so an event whose verdict was never set reads the same as wrong handling.
    bool correct_handling = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
