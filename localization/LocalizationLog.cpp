/*
 * Forwards messages to Core::Debug::Log, copying each view into a std::string.
 */
#include "localization/LocalizationLog.h"

#include "core/Core.h"

namespace Orv {

void LocalizationDebugLog(std::string_view message) {
    Core::Debug::Log(std::string(message));
}

}  // namespace Orv
