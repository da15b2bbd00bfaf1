/*
 * Exposes a recipe as its name and four enumerated parts, and describes them. The parts travel as
 * numbers, so reordering an enumeration list would change what stored recipes mean.
 */
#include "telemetry/V1/Recipes.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::Recipes::Fields(engine::FieldVisitor& v) {
    v.Field("name", name);
    NumberedField(v, "type", type);
    NumberedField(v, "meat", meat);
    NumberedField(v, "veggie", veggie);
    NumberedField(v, "misc", misc);
}

void VelmoraGameDatabase::Recipes::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("recipes"));
    d.Meaning("name", "name of the recipe");
    d.Meaning("type", "the recipe's kind");
    d.Meaning("meat", "its meat");
    d.Meaning("veggie", "its vegetable");
    d.Meaning("misc", "its other ingredient");
}

}  // namespace Orv::Trelis::V1
