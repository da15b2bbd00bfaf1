/*
 * Collects wrappers for the texts under the root and hands them to Localization::Localize.
 */
#include "localization/SceneLocalization.h"

#include "localization/Localization.h"
#include "localization/LocalizationTextField.h"

namespace Orv {

void SceneLocalization::Localize(engine::SceneObject& root) {
    Localization::Localize(LocalizationTextField::Under(root));
}

}  // namespace Orv
