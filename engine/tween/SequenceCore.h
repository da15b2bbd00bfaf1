#pragma once
// A timeline of tweens and callbacks played as one tween. Children are placed at start times; the
// sequence lasts until its last child ends. It can be filled until it starts playing, and is locked
// from then on (and once it is itself a child of another sequence).
//
// Playing forward, children are brought to the sequence's time in start order, so that a later
// tween of the same value wins, and callbacks fire when their time is passed. Playing backwards
// (yoyo loops), children are rewound in reverse order; callbacks fire only while playing forward.
// A child whose target is gone is killed and skipped; the sequence dies once every tween in it has
// lost its target.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(Ease::Linear) {}

    double Duration() const override { return duration_; }

    // Whether children can still be added; logs why not.
    bool CanEdit() const;
    // Places `tween` at `at` seconds; false (and logged) when the tween cannot join.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration_, tween); }
    // At the start of the tween added last.
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastInsertAt_, tween); }
    void AppendInterval(double seconds);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback) { InsertCallback(duration_, std::move(callback)); }

    bool TargetAlive() const override;
    void MarkKilled() override;
    void Release() override;

protected:
    void Apply(double position) override;
    void Restarted(bool forward) override;

private:
    struct Entry {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    void Place(Entry entry);
    void SeekChild(Entry& entry, double time);

    std::vector<Entry> entries_;  // by start time; equal times in the order added
    double duration_ = 0.0;
    double lastInsertAt_ = 0.0;
    double last_ = -1.0;  // the position shown last; before the start at first
};

}  // namespace engine::detail
