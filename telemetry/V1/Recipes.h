/*
 * Declares a recipe row whose four enumerations have no NONE value, so a row that nobody has
 * filled in still reads as chicken with salad and bread, and just its empty name sets it apart.
 */
#pragma once
// The recipes, not tied to a play session.
#include <string>

#include "research_client/BareTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::Recipes : public BareTrelisTable {
public:
    std::string name;
    RecipeType type = RecipeType::MEAT_WITH_VEGGIES_PEEL_AND_BREAD;
    MeatType meat = MeatType::MEAT_CHICKEN;
    VeggieType veggie = VeggieType::VEGI_SALAD;
    MiscType misc = MiscType::BREAD;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
