#pragma once
// One row at the start of every run, before its first user action: what the study arm, module,
// language, sign-in, build and device of the run were. A table of our own beside the kitchen's:
// no kitchen row changes for it, and a platform that does not know it keeps it as an unmapped row.
#include <string>

#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::StudyContext : public SessionedTrelisTable {
public:
    static constexpr const char* kDeviceIdKey = "velmora.deviceId";

    std::string launch_parameters = "{}";
    int module_id = 0;
    int module_index = 0;
    std::string reminder_strategy;
    std::string reminder_parameter;
    std::string language;
    std::string sign_in_type = "none";
    std::string game_version;
    std::string game_commit;
    std::string content_digest;
    std::string device_id;
    std::string accessibility = "{}";

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
