#include "localization/LocalizationLog.h"

#include "engine/platform/Log.h"

namespace Orv {

// Until the levelled logging of the core module is linked in, Debug lines go straight to the
// engine log at information severity.
void LocalizationDebugLog(std::string_view message) {
    engine::Log::Info(message);
}

}  // namespace Orv
