#pragma once
// The "Localization" component of layout documents: each time it is enabled it translates the
// "$token" texts at and under its object (SceneLocalization::Localize). It has no fields.
#include "engine/scene/Component.h"

namespace Orv {

class LocalizationComponent : public engine::Component {
protected:
    void OnEnable() override;
};

}  // namespace Orv
