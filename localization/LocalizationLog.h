#pragma once
// The one way this module writes at the Debug level of the game's levelled logging.
#include <string_view>

namespace Orv {

void LocalizationDebugLog(std::string_view message);

}  // namespace Orv
