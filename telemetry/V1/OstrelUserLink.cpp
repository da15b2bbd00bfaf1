/*
 * Exposes the pair of ids that ties a platform user to a panel participant, and describes both.
 * user_id is a number, while ostrel_id is text and needs no numeric form.
 */
#include "telemetry/V1/OstrelUserLink.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::OstrelUserLink::Fields(engine::FieldVisitor& v) {
    v.Field("user_id", user_id);
    v.Field("ostrel_id", ostrel_id);
}

void VelmoraGameDatabase::OstrelUserLink::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("ostrel_user_link"));
    d.Meaning("user_id", "the platform's user id");
    d.Meaning("ostrel_id", "the market-research panel's id of the same participant");
}

}  // namespace Orv::Trelis::V1
