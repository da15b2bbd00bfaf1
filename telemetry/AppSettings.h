#pragma once
// One row whenever the audio settings are first applied or changed.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov::AppSettings : public SessionedTrelisTable {
public:
    Language language = Language::Danish;
    int music_volume = 0;
    int sfx_volume = 0;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::Tov
