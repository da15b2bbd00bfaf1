/*
 * Exposes the language and the two volumes as columns and describes them. Only the language is an
 * enumeration.
 */
#include "telemetry/V1/AppSettings.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"
#include "telemetry/V1/NumberedEnum.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::AppSettings::Fields(engine::FieldVisitor& v) {
    // NumberedField wraps the member in an access object without names, so the visitor gets the
    // number; v.Field would write the name.
    NumberedField(v, "language", language);
    v.Field("music_volume", music_volume);
    v.Field("sfx_volume", sfx_volume);
}

void VelmoraGameDatabase::AppSettings::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("app_settings"));
    d.Meaning("language", "the game's language");
    d.Meaning("music_volume", "music volume in percent, 0 to 100");
    d.Meaning("sfx_volume", "sound-effect volume in percent, 0 to 100");
}

}  // namespace Orv::Trelis::V1
