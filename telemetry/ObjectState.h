#pragma once
// A tool after an action touched it. `loaction_contaminated` is declared but never set.
#include "telemetry/TrelisState.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::ObjectState : public TrelisState {
public:
    ActionTypes type = ActionTypes::CLEAN_SOAP;
    ActionCategories category = ActionCategories::CLEANING;
    StateVisualObjectState state_visual = StateVisualObjectState::DRY;
    bool loaction_contaminated = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
