#pragma once
// One module of the study: its levels in play order and the menu's flags for it.
#include <string>
#include <vector>

#include "kitchen/level/LevelDefinition.h"

namespace Game::Scripts::V2 {

class ModuleDefinition {
public:
    std::vector<LevelDefinition> levelsInModule;
    // Reported with the research rows and used by the menu.
    int id = 0;
    bool ForceOnboarding = false;
    bool ShowSafeFoodHandlingVideo = false;
    bool ShowVelmoraLogo = false;
    std::string OnboardingVideoAddress;
    // Survey link ("{PID}" stands for the participant id) and its caption.
    std::string QuerritLink;
    std::string QuerritLinkText;
    bool ForceScoresVideo = false;
    bool lockLevelsOnCompletion = false;
    bool showSurveyLink = false;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Game::Scripts::V2
