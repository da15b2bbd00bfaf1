#pragma once
// Loads something once and shares it: every caller of Get() during a load waits for that one
// load and receives the same result, or the same failure. After a failure the next Load()
// starts a new attempt. Use a shared pointer as T to share one object rather than copies.
//
// The loader must outlive its loads (it is a member of a long-lived object). Main thread only:
// the flags are plain fields.
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace Orv {

template <class T>
class UniqueLoader {
public:
    explicit UniqueLoader(std::function<engine::Task<T>()> loader) : loaderFunc(std::move(loader)) {}
    UniqueLoader(const UniqueLoader&) = delete;
    UniqueLoader& operator=(const UniqueLoader&) = delete;

    engine::Task<void> Load() {
        if (completionSource.IsFaulted()) {
            completionSource = engine::TaskCompletionSource<bool>();
            isLoadingData = false;
        }
        if (hasLoadedData) co_return;
        if (isLoadingData) {
            // Waiting on the source, not on the load, lets the running load's failure reach us.
            co_await completionSource;
            co_return;
        }
        isLoadingData = true;
        auto source = completionSource;
        try {
            T result = co_await loaderFunc();
            loadedObject.emplace(std::move(result));
            hasLoadedData = true;
            isLoadingData = false;
        } catch (...) {
            source.TrySetException(std::current_exception());
            throw;
        }
        source.TrySetResult(true);
    }

    engine::Task<T> Get() {
        co_await Load();
        co_return *loadedObject;
    }

    engine::TaskCompletionSource<bool> completionSource;
    bool hasLoadedData = false;
    bool isLoadingData = false;
    std::function<engine::Task<T>()> loaderFunc;
    std::optional<T> loadedObject;
};

}  // namespace Orv
