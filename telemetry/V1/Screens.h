#pragma once
// The screens, not tied to a play session.
#include "research_client/BareTrelisTable.h"
#include "research_client/TableDescription.h"
#include "telemetry/V1/VelmoraGameDatabase.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase::Screens : public BareTrelisTable {
public:
    int name = 0;
    int screen = 0;

    void Fields(engine::FieldVisitor& v);
    static void Describe(TableDescription& d);
};

}  // namespace Orv::Trelis::V1
