/*
 * Gives a run's study setup its column names and the text that explains them. Fields works on the
 * members of one row, while the static Describe needs no row and only fills a table description.
 * Nothing ties the two lists together, so a new column needs an entry in both.
 */
#include "telemetry/StudyContext.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::StudyContext::Fields(engine::FieldVisitor& v) {
    // This is JSON kept as text in a std::string. The member starts as "{}", so a row where
    // nothing was set still holds a valid, empty object; accessibility works the same way.
    v.Field("launch_parameters", launch_parameters);
    v.Field("module_id", module_id);
    // Index 0 is both the first module and the member's default, so module_id has to be read
    // first: id 0 with index 0 means no module, id 7 with index 0 means the first one.
    v.Field("module_index", module_index);
    v.Field("reminder_strategy", reminder_strategy);
    v.Field("reminder_parameter", reminder_parameter);
    v.Field("language", language);
    v.Field("sign_in_type", sign_in_type);
    v.Field("game_version", game_version);
    v.Field("game_commit", game_commit);
    v.Field("content_digest", content_digest);
    v.Field("device_id", device_id);
    v.Field("accessibility", accessibility);
}

void VelmoraGameDatabase_tov::StudyContext::Describe(TableDescription& d) {
    d.Mark(TableNameAttribute("study_context"));
    d.Meaning("launch_parameters", "every launch (page) parameter as read, a JSON object of texts by name");
    d.Meaning("module_id", "id of the module played, from the study content; 0 if none");
    d.Meaning("module_index", "index of the module played in the study content's module list, from 0");
    d.Meaning("reminder_strategy", "the study arm chosen by \"r\": Control, Reminder or MultipleReminders");
    d.Meaning("reminder_parameter", "the launch parameter \"r\" as given, \"\" when absent");
    d.Meaning("language", "code of the language in use at the start, e.g. \"en\"");
    d.Meaning("sign_in_type", "how the run signs in: account, anonymous, panel_worker, pid or none");
    d.Meaning("game_version", "version of the game build");
    d.Meaning("game_commit", "source commit the build was made from, \"\" if unknown");
    d.Meaning("content_digest", "\"sha256:\" and the hex SHA-256 of the study content file in use");
    d.Meaning("device_id", "32 hex digits made once per device (settings store) to link one device's runs");
    d.Meaning("accessibility", "the accessibility settings at the start, a JSON object");
}

}  // namespace Orv::Trelis::Tov
