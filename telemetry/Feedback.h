#pragma once
// One row per feedback item shown at the end of a level.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::Feedback : public SessionedTrelisTable {
public:
    int user_action_id = 0;
    FeedbackType feecback_type = FeedbackType::WASH_HANDS_WITH_SOAP_BEFORE_COOKING;
    int num_correct = 0;
    int total_num = 0;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
