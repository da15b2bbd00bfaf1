#pragma once
// Clips and controllers by resource path ("animation/hand/Hand" is
// resources/animation/hand/Hand.json), read once and shared.
//
// A missing or malformed document is an error in the log naming the path (and, when malformed,
// the document and the field), reported once per path; the answer is then null and the callers
// carry on without it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

class AnimationLibrary {
public:
    static std::shared_ptr<const AnimationClip> LoadClip(std::string_view resourcePath);
    static std::shared_ptr<const AnimatorController> LoadController(std::string_view resourcePath);

    // The same, without logging: the reason goes to *error.
    static std::shared_ptr<const AnimationClip> LoadClip(std::string_view resourcePath, std::string* error);
    static std::shared_ptr<const AnimatorController> LoadController(std::string_view resourcePath,
                                                                    std::string* error);

    // Forgets what was read (and which failures were reported): documents are read again.
    static void ClearCache();
};

}  // namespace engine
