#pragma once
// One value animated from a start to an end (or punched around its start) through a setter.
// The start is read through the getter when the delay has passed, unless a fixed start is given.
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

namespace engine::detail {

template <typename T>
class Tweener final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    // To: from the current value (or `from`) to `end`.
    Tweener(Getter getter, Setter setter, T end, double duration, Ease ease)
        : TweenCore(ease),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(std::move(end)),
          duration_(duration > 0.0 ? duration : 0.0) {}

    // Punch: swings around the start by `punch` and settles back on it.
    static std::shared_ptr<Tweener> MakePunch(Getter getter, Setter setter, T punch, double duration,
                                              Ease ease, int vibrato, float elasticity) {
        auto t =
            std::make_shared<Tweener>(std::move(getter), std::move(setter), std::move(punch), duration, ease);
        t->punch_ = true;
        t->vibrato_ = vibrato;
        t->elasticity_ = elasticity;
        return t;
    }

    void SetFrom(T from) { from_ = std::move(from); }

    double Duration() const override { return duration_; }

    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
        TweenCore::Release();
    }

protected:
    void Startup() override {
        if (from_)
            start_ = *from_;
        else if (getter_)
            start_ = getter_();
        if (relative && start_ && !punch_) end_ = TweenValue<T>::Offset(*start_, end_, 1.0f);
    }

    void Apply(double position) override {
        if (!setter_ || !start_) return;
        const float u = duration_ > 0.0 ? static_cast<float>(position / duration_) : 1.0f;
        const float e = Easing::Evaluate(ease, u);
        if (punch_)
            setter_(TweenValue<T>::Offset(*start_, end_, Easing::Punch(e, vibrato_, elasticity_)));
        else if (u >= 1.0f)
            setter_(end_);  // land exactly on the end value, whatever the rounding of the blend
        else
            setter_(TweenValue<T>::Lerp(*start_, end_, e));
    }

private:
    Getter getter_;
    Setter setter_;
    T end_;
    std::optional<T> start_;
    std::optional<T> from_;
    double duration_;
    bool punch_ = false;
    int vibrato_ = 10;
    float elasticity_ = 1.0f;
};

}  // namespace engine::detail
