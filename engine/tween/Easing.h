#pragma once
// The standard easing equations on normalised time: Evaluate(ease, 0) == 0 and Evaluate(ease, 1) == 1
// exactly, whatever rounding the curve itself would give. Back and elastic curves leave [0, 1] in
// between.
#include "engine/tween/Ease.h"

namespace engine {

class Easing {
public:
    // What a tween follows unless told otherwise.
    static constexpr Ease kDefault = Ease::OutQuad;
    // How far the back curves overshoot (10% of the distance).
    static constexpr float kBackOvershoot = 1.70158f;

    static float Evaluate(Ease ease, float t);

    // The shape of a punch at eased time t: swings out to +1 and back to 0 `vibrato` times,
    // amplitude falling linearly; every other swing goes to the opposite side, scaled by
    // `elasticity` (0 = never past the start). Exactly 0 at both ends.
    static float Punch(float t, int vibrato, float elasticity);

    static const char* Name(Ease ease);
};

}  // namespace engine
