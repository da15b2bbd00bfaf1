/*
 * Hands the five columns of a recipe row to a visitor, the name as plain text and the four
 * enumerations through NumberedField, and marks the table as recipes.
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
}

}  // namespace Orv::Trelis::V1
