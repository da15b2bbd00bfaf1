/*
 * Keeps one process-wide flag in a function-local static, false until Set changes it.
 */
#include "engine/tween/ReducedMotion.h"

namespace engine {
namespace {

bool& Flag() {
    static bool reduced = false;
    return reduced;
}

}  // namespace

bool ReducedMotion::enabled() {
    return Flag();
}

void ReducedMotion::Set(bool enabled) {
    Flag() = enabled;
}

}  // namespace engine
