#pragma once
// A study arm as the researchers describe it: four modules with surveys before and after.
// A declaration only, like TreatmentModule.
#include <string>

#include "kitchen/level/TreatmentModule.h"

namespace Game::Scripts::V2 {

class Treatment {
public:
    std::string treatmentName;
    TreatmentModule module1;
    bool preSurvey = false;
    TreatmentModule module2;
    TreatmentModule module3;
    TreatmentModule module4;
    bool postSurvey = false;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Game::Scripts::V2
