#pragma once
// One row each time a tracked important food-safety action is judged. `subtype` is the
// two-digit code of the tracked action (tens digit = `type`).
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::IFSAEvent : public SessionedTrelisTable {
public:
    int subtype = 0;
    IfsaType type = IfsaType::NONE;
    int user_action_uid = 0;
    bool correct_handling = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
