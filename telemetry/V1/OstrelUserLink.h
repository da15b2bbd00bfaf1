#pragma once
// Links a player to an id of another service.
#include <string>

#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::OstrelUserLink : public SessionedTrelisTable {
public:
    int user_id = 0;
    std::string ostrel_id;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
