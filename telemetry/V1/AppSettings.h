/*
 * Holds one settings row, which starts as Danish with both volumes at 0 until the caller fills it
 * in.
 */
#pragma once
// Audio settings, as in the current edition.
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::AppSettings : public SessionedTrelisTable {
public:
    Language language = Language::Danish;
    int music_volume = 0;
    int sfx_volume = 0;

    void Fields(engine::FieldVisitor& v);
    // Static, so the table name can be obtained without building a row.
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
