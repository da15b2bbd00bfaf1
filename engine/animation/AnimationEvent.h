#pragma once
// An animation event: at `time` seconds into its clip the animator calls the method registered
// under `functionName` on the components of its object (see AnimationEvents), and its listeners.
#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    // Optional arguments a receiver may read.
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

}  // namespace engine
