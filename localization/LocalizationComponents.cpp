/*
 * Binds the type names used in layout documents to the component classes, one registry call per
 * class. The strings are what documents refer to: a class can be renamed freely here, but a
 * changed string no longer matches the documents that use it.
 */
#include "localization/LocalizationComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "localization/LanguageButton.h"
#include "localization/LanguageMenu.h"
#include "localization/LocalizationComponent.h"
#include "localization/LocalizationListener.h"
#include "localization/ManualLocalization.h"
#include "localization/TextFieldLocalization.h"

namespace Orv {

void LocalizationComponents::Register() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LocalizationComponent>("Localization");
    ComponentRegistry::Register<LocalizationListener>("LocalizationListener");
    ComponentRegistry::Register<TextFieldLocalization>("TextFieldLocalization");
    ComponentRegistry::Register<ManualLocalization>("ManualLocalization");
    ComponentRegistry::Register<LanguageButton>("LanguageButton");
    ComponentRegistry::Register<LanguageMenu>("LanguageMenu");
}

}  // namespace Orv
