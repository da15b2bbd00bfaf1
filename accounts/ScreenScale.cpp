/*
 * Reads the screen size once, on waking, into the shared statics and then the rectangle; before
 * that the statics are 0.
 */
#include "accounts/ScreenScale.h"

#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

namespace Orv::Authentication {

void ScreenScale::Awake() {
    screenwidth = static_cast<float>(engine::Device::ScreenWidth());
    screenheight = static_cast<float>(engine::Device::ScreenHeight());
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(transform()))
        rect->SetSizeDelta({screenwidth, screenheight});
}

}  // namespace Orv::Authentication
