/*
 * Lists the settings row's columns twice: Fields hands the values to a visitor, and Describe gives
 * the table name and what each column means. Both spell the column names as strings, so a rename
 * must be made in both.
 */
#include "telemetry/AppSettings.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::AppSettings::Fields(engine::FieldVisitor& v) {
    v.Field("language", language);
    v.Field("music_volume", music_volume);
    v.Field("sfx_volume", sfx_volume);
}

void VelmoraGameDatabase_tov::AppSettings::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("app_settings"));
    d.Meaning("language",
              "the game's language as the settings row names it (always English in this edition)");
    d.Meaning("music_volume", "music volume in percent, 0 to 100");
    d.Meaning("sfx_volume", "sound-effect volume in percent, 0 to 100");
}

}  // namespace Orv::Trelis::Tov
