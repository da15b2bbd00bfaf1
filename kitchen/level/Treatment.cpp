#include "kitchen/level/Treatment.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void Treatment::Fields(engine::FieldVisitor& v) {
    v.Field("treatmentName", treatmentName);
    v.Field("module1", module1);
    v.Field("preSurvey", preSurvey);
    v.Field("module2", module2);
    v.Field("module3", module3);
    v.Field("module4", module4);
    v.Field("postSurvey", postSurvey);
}

}  // namespace Game::Scripts::V2
