#pragma once
// Marks a button of the sign-in panel as a paste target in the browser; it has no behaviour of
// its own.
#include "engine/scene/Component.h"

namespace Orv::Authentication {

class PastableBtn : public engine::Component {};

}  // namespace Orv::Authentication
