#pragma once
// A handle to one running tween (a single value, or a sequence seen as one tween). Cheap to copy;
// a default-constructed handle names no tween.
#include "engine/tween/TweenControls.h"

namespace engine {

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControls(std::move(core)) {}
};

}  // namespace engine
