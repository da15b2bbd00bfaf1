#pragma once
// The progress of a scene loaded or unloaded over frames. Await it (co_await op) or poll it.
//
// A load reads its document in the frame after the request (progress 0.9) and activates when
// allowSceneActivation is true (from then on, in the EarlyUpdate phase of a frame, so the new
// objects get Start and Update in that same frame); then progress is 1 and isDone is true.
// Operations run one after the other in the order requested. A failed load faults the operation
// (awaiters get the LayoutError) and is logged.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/TaskCompletionSource.h"

namespace engine {

class Scene;
enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation {
public:
    SceneLoadOperation() = default;

    float progress() const { return state_ ? state_->progress : 0.0f; }
    bool isDone() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->completion.IsFaulted(); }
    bool allowSceneActivation() const { return state_ && state_->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) {
        if (state_) state_->allowSceneActivation = allow;
    }
    // The loaded scene once done (nullptr for an unload or a failed load).
    Scene* scene() const;
    bool valid() const { return static_cast<bool>(state_); }

    auto operator co_await() const { return state_->completion.operator co_await(); }
    Task<void> AsTask() const { return state_->completion.GetTask(); }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    struct State {
        Kind kind = Kind::Load;
        std::string sceneName;
        LoadSceneMode mode = LoadSceneMode::Single;
        int sceneHandle = 0;
        long requestFrame = 0;
        bool prepared = false;
        bool done = false;
        bool allowSceneActivation = true;
        float progress = 0.0f;
        std::optional<nlohmann::ordered_json> document;  // the parsed layout document, if any
        std::string documentName;
        TaskCompletionSource<void> completion;
    };
    explicit SceneLoadOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
