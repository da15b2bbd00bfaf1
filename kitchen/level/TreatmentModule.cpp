#include "kitchen/level/TreatmentModule.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void TreatmentModule::Fields(engine::FieldVisitor& v) {
    v.Field("moduleName", moduleName);
    v.Field("infoStage", infoStage);
    v.Field("infoDisgust", infoDisgust);
    v.Field("game", game);
    v.Field("feedback", feedback);
    v.Field("survey", survey);
    v.Field("reminder1", reminder1);
    v.Field("reminder3", reminder3);
}

}  // namespace Game::Scripts::V2
