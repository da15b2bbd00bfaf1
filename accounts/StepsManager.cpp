/*
 * Moves a zero-based step index within its bounds and formats it for display.
 */
#include "accounts/StepsManager.h"

#include "accounts/AuthText.h"

namespace Orv::Authentication {

void StepsManager::Next() {
    if (currentStepIndex < stepsCount - 1) ++currentStepIndex;
}

void StepsManager::Previous() {
    if (currentStepIndex > 0) --currentStepIndex;
}

// Index 0 with a count of 4 reads as step 1 of 4.
std::string StepsManager::GetCurrentStepString() const {
    return AuthText::Get("Step") + " <b>" + std::to_string(currentStepIndex + 1) + "</b> " +
           AuthText::Get("Of") + " <b>" + std::to_string(stepsCount) + "</b>";
}

}  // namespace Orv::Authentication
