#pragma once
// A food item after an action touched it.
#include "telemetry/TrelisState.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::FoodState : public TrelisState {
public:
    InGameObjectTypes type = InGameObjectTypes::NONE;
    FoodCategory category = FoodCategory::MEAT;
    FoodStateEnum state = FoodStateEnum::WHOLE;
    bool done_boolean = false;
    bool washed = false;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
