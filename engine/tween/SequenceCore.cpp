/*
 * Turns one timeline position into local times for the children and steps them with it. Insert,
 * AppendInterval and InsertCallback fill entries_ while CanEdit allows; from then on
 * TweenCore::Seek drives Apply for positions within a loop and Restarted at the boundaries of
 * restarting loops. last_ links the two: comparing with it tells forward from backward and which
 * callbacks were passed.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/tween/Easing.h"

namespace engine::detail {

bool SequenceCore::CanEdit() const {
    if (killed) return false;
    if (nested) {
        Log::Warning("Tween sequence: a sequence inside another sequence cannot be changed");
        return false;
    }
    // elapsed already grows during the delay, while started is still false, so a waiting sequence
    // is locked too.
    if (started || elapsed > 0.0) {
        Log::Warning("Tween sequence: a sequence cannot be changed once it plays");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this || !CanEdit()) return false;
    if (tween->killed) return false;
    if (tween->nested) {
        Log::Warning("Tween sequence: the tween already belongs to a sequence");
        return false;
    }
    if (tween->started || tween->elapsed > 0.0) {
        Log::Warning("Tween sequence: a tween that already plays cannot join a sequence");
        return false;
    }
    // Must precede the duration below: TotalDuration of an endless tween is infinity and would
    // make this sequence's own length infinite.
    if (tween->loops < 0) {
        Log::Warning("Tween sequence: an endless tween plays once inside a sequence");
        tween->loops = 1;
    }
    at = std::max(at, 0.0);
    tween->nested = true;
    tween->paused = false;
    lastInsertAt_ = at;
    // With a 2 s tween at 0, joining a 3 s one gives max(2, 0 + 3) = 3; a child's delay counts as
    // well.
    duration_ = std::max(duration_, at + tween->TotalDuration());
    Place(Entry{at, tween, nullptr});
    return true;
}

void SequenceCore::AppendInterval(double seconds) {
    if (!CanEdit()) return;
    duration_ += std::max(seconds, 0.0);
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (!callback || !CanEdit()) return;
    at = std::max(at, 0.0);
    duration_ = std::max(duration_, at);
    Place(Entry{at, nullptr, std::move(callback)});
}

void SequenceCore::Place(Entry entry) {
    // upper_bound puts an equal time after the existing ones, so of two tweens of the same value
    // the one added later is applied last.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), entry.at,
                                [](double at, const Entry& e) { return at < e.at; });
    entries_.insert(pos, std::move(entry));
}

bool SequenceCore::TargetAlive() const {
    if (link && !link()) return false;
    bool anyTween = false;
    for (const auto& e : entries_) {
        if (!e.tween) continue;
        anyTween = true;
        if (!e.tween->killed && e.tween->TargetAlive()) return true;
    }
    // A sequence of only callbacks or pauses has no target to lose and stays alive.
    return !anyTween;
}

void SequenceCore::SeekChild(Entry& entry, double time) {
    auto& child = *entry.tween;
    if (child.killed) return;
    if (!child.TargetAlive()) {
        child.MarkKilled();  // its object is gone: leave it untouched
        return;
    }
    child.Seek(time);
}

void SequenceCore::Apply(double position) {
    double p = position;
    // The ease bends the whole timeline: with OutQuad over 2 s, position 1 gives p = 2 * 0.75 =
    // 1.5.
    if (ease != Ease::Linear && duration_ > 0.0)
        p = duration_ * Easing::Evaluate(ease, static_cast<float>(position / duration_));

    // Entries are fixed once the sequence plays, so indices stay valid while callbacks run.
    if (p >= last_) {
        for (auto& e : entries_) {
            if (killed) return;
            if (e.callback) {
                if (last_ < e.at && e.at <= p + kEpsilon) e.callback();
            } else if (p + kEpsilon >= e.at) {
                SeekChild(e, std::max(p - e.at, 0.0));
            }
        }
    } else {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (killed) return;
            // Seeking a child that has not started could start it and capture its start values, so
            // it is left alone.
            if (it->tween && it->tween->started) SeekChild(*it, std::max(p - it->at, 0.0));
        }
    }
    last_ = p;
}

void SequenceCore::Restarted(bool forward) {
    if (forward) {
        // Back to the start: rewind in reverse order so that the earliest child's start value shows.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (killed) return;
            if (it->tween && it->tween->started) SeekChild(*it, 0.0);
        }
        last_ = -1.0;
    } else {
        for (auto& e : entries_) {
            if (killed) return;
            if (e.tween) SeekChild(e, e.tween->TotalDuration());
        }
        last_ = duration_;
    }
}

void SequenceCore::MarkKilled() {
    if (killed) return;
    TweenCore::MarkKilled();
    for (auto& e : entries_)
        if (e.tween) e.tween->MarkKilled();
}

void SequenceCore::Release() {
    for (auto& e : entries_)
        if (e.tween) e.tween->Release();
    // Apply iterates entries_ while callbacks run, so clearing has to wait until none is running.
    entries_.clear();
    TweenCore::Release();
}

}  // namespace engine::detail
