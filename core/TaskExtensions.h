#pragma once
// Starting a step without waiting for it. Forget keeps the task running to its end (its frame
// owns the task) and writes a failure with Core::Minimal::LogError; nothing else happens.
//
//     TaskExtensions::Forget(DataManager::Save(row));
#include <exception>
#include <utility>

#include "core/Core.h"
#include "engine/async/Task.h"

namespace Orv {

class TaskExtensions {
public:
    template <class T>
    static void Forget(engine::Task<T> task) {
        // Dropping the watcher detaches it: it runs on and frees itself when the task ends.
        auto watcher = LogTaskException(std::move(task));
    }

    // Waits for the task without blocking anyone and logs its failure; the returned task itself
    // never fails because of `task`.
    template <class T>
    static engine::Task<void> LogTaskException(engine::Task<T> task) {
        try {
            co_await task;
        } catch (...) {
            Core::Minimal::LogError(std::current_exception());
        }
    }
};

}  // namespace Orv
