#pragma once
// The step counter of one run of a login flow: 1 on the introduction, one more on each consent
// screen entered forward, the last number on the thank-you screen.
#include <cstdint>
#include <string>

namespace Orv::Authentication {

class StepsManager {
public:
    StepsManager() = default;
    explicit StepsManager(std::int32_t stepsCount) : stepsCount(stepsCount) {}

    std::int32_t currentStepIndex = 0;
    std::int32_t stepsCount = 0;

    // Neither goes past the first or the last step.
    void Next();
    void Previous();
    // "Step <b>n</b> of <b>m</b>", localized.
    std::string GetCurrentStepString() const;
};

}  // namespace Orv::Authentication
