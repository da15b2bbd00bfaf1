#include "kitchen/level/ModuleDefinition.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void ModuleDefinition::Fields(engine::FieldVisitor& v) {
    v.Field("levelsInModule", levelsInModule);
    v.Field("id", id);
    v.Field("ForceOnboarding", ForceOnboarding);
    v.Field("ShowSafeFoodHandlingVideo", ShowSafeFoodHandlingVideo);
    v.Field("ShowVelmoraLogo", ShowVelmoraLogo);
    v.Field("OnboardingVideoAddress", OnboardingVideoAddress);
    v.Field("QuerritLink", QuerritLink);
    v.Field("QuerritLinkText", QuerritLinkText);
    v.Field("ForceScoresVideo", ForceScoresVideo);
    v.Field("lockLevelsOnCompletion", lockLevelsOnCompletion);
    v.Field("showSurveyLink", showSurveyLink);
}

}  // namespace Game::Scripts::V2
