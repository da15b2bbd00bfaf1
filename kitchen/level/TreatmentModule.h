#pragma once
// One step of a study arm as the researchers describe it. A declaration only: the kitchen reads
// the study arm from the launch parameters, not from these records.
#include <string>

namespace engine {
class FieldVisitor;
}

namespace Game::Scripts::V2 {

class TreatmentModule {
public:
    std::string moduleName;
    bool infoStage = false;
    bool infoDisgust = false;
    bool game = false;
    bool feedback = false;
    bool survey = false;
    bool reminder1 = false;
    bool reminder3 = false;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Game::Scripts::V2
