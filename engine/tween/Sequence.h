#pragma once
// A handle to a tween sequence: tweens and callbacks on one timeline, played as one tween.
//   auto pulse = Tweens::NewSequence();
//   pulse.AppendInterval(1.0f).Append(Tweens::Scale(button, 1.07f, 0.5f).SetEase(Ease::InCubic));
//   pulse.SetLoops(-1, LoopType::Yoyo).SetId("loopLeave");
// Children are added before the sequence starts playing (the frame after it was made, or after its
// delay); a tween that joins stops running on its own.
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenControls.h"

namespace engine {

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenControls(std::move(core)) {}

    // At the end of the sequence so far.
    Sequence& Append(const Tween& tween) {
        if (auto* s = Edit()) s->Append(tween.core());
        return *this;
    }
    // At the same start as the tween added last.
    Sequence& Join(const Tween& tween) {
        if (auto* s = Edit()) s->Join(tween.core());
        return *this;
    }
    Sequence& Insert(float atSeconds, const Tween& tween) {
        if (auto* s = Edit()) s->Insert(atSeconds, tween.core());
        return *this;
    }
    // A pause at the end of the sequence so far.
    Sequence& AppendInterval(float seconds) {
        if (auto* s = Edit()) s->AppendInterval(seconds);
        return *this;
    }
    Sequence& AppendCallback(std::function<void()> callback) {
        if (auto* s = Edit()) s->AppendCallback(std::move(callback));
        return *this;
    }
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback) {
        if (auto* s = Edit()) s->InsertCallback(atSeconds, std::move(callback));
        return *this;
    }

    // The same tween through a plain handle (to nest it in another sequence, or to store it).
    operator Tween() const { return Tween(core_); }

private:
    detail::SequenceCore* Edit() const { return static_cast<detail::SequenceCore*>(Live()); }
};

}  // namespace engine
