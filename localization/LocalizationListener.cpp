/*
 * Invokes the Listen event of an object's listener; an object without one is skipped.
 */
#include "localization/LocalizationListener.h"

namespace Orv {

void LocalizationListener::RaiseOn(const engine::SceneObject& object) {
    if (auto* listener = object.GetComponent<LocalizationListener>()) listener->Listen.Invoke();
}

}  // namespace Orv
