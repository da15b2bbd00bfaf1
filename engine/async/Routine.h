#pragma once
// A frame-stepped routine: a coroutine started by its owner and stopped by it (a component stops
// its routines when it is destroyed). Stopping marks every wait of the routine dead and destroys
// its frames, so no line of it runs afterwards. A failure ends the routine and is reported.
#include <functional>
#include <memory>

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"

namespace engine {

class Routine {
public:
    Routine() = default;

    // Runs `body` at once, up to its first wait, as a new routine.
    static Routine Start(std::function<Task<void>()> body);

    void Stop();
    bool IsRunning() const;
    bool valid() const { return static_cast<bool>(state_); }
    bool operator==(const Routine& other) const { return state_ == other.state_; }

private:
    struct State {
        std::shared_ptr<RoutineContext> context = std::make_shared<RoutineContext>();
        Task<void> task;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
