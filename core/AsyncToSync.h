#pragma once
// A blocking bridge for desktop tools: runs a function on a worker thread and blocks the caller
// until it ends, giving back its result or raising its failure. A function that answers a
// std::future is waited for twice: for the function, then for the future it gave.
//
// The browser has no threads and the game never needs this: game code awaits tasks instead.
// Never give it work that needs the main thread (an engine::Task resumes there; blocking on one
// would wait forever), which is why tasks are refused at compile time.
#ifndef __EMSCRIPTEN__
#include <future>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"

namespace Orv {

class AsyncToSync {
    template <class T>
    struct IsFuture : std::false_type {};
    template <class T>
    struct IsFuture<std::future<T>> : std::true_type {};
    template <class T>
    struct IsFuture<std::shared_future<T>> : std::true_type {};
    template <class T>
    struct IsTask : std::false_type {};
    template <class T>
    struct IsTask<engine::Task<T>> : std::true_type {};

public:
    template <class F>
    static auto Run(F&& function) {
        using Result = std::invoke_result_t<std::decay_t<F>>;
        static_assert(!IsTask<Result>::value,
                      "engine tasks resume on the main thread: await them instead of blocking on them");
        auto worker = std::async(std::launch::async, [f = std::forward<F>(function)]() mutable {
            if constexpr (IsFuture<Result>::value)
                return f().get();
            else
                return f();
        });
        return worker.get();
    }
};

}  // namespace Orv
#endif
