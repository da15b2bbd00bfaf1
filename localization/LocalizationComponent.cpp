/*
 * Starts a translation pass at the component's own object on every enable.
 */
#include "localization/LocalizationComponent.h"

#include "localization/SceneLocalization.h"

namespace Orv {

void LocalizationComponent::OnEnable() {
    SceneLocalization::Localize(*gameObject());
}

}  // namespace Orv
