#pragma once
// Anything the player can click once in a while (buttons, links): its click listeners.
#include "core/ClickEvent.h"

namespace Orv {

class IClickable {
public:
    virtual ~IClickable() = default;
    virtual ClickEvent& onClick() = 0;
};

}  // namespace Orv
