#pragma once
#include "engine/json/EnumNames.h"

namespace Orv::DataCollection {

// When buffered uploads go out: on a flush only, every n-th commit, or always.
enum class UploadFreqMode { Flush = 0, Freq = 1, Always = 2 };
ENGINE_ENUM_NAMES(UploadFreqMode, {UploadFreqMode::Flush, "Flush"}, {UploadFreqMode::Freq, "Freq"},
                  {UploadFreqMode::Always, "Always"})

}  // namespace Orv::DataCollection
