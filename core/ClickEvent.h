#pragma once
// The listeners of something that can be clicked. The clickable owns its ClickEvent and calls
// Invoke when clicked; listeners run in the order they were added. A Subscription removes its
// listener when it ends and is safe to end after the clickable is gone.
#include <functional>
#include <memory>
#include <vector>

namespace Orv {

class ClickEvent {
    struct State {
        struct Entry {
            int id;
            std::function<void()> listener;
        };
        std::vector<Entry> entries;
        int nextId = 1;
    };

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();
        void Release();

    private:
        friend class ClickEvent;
        Subscription(std::weak_ptr<State> state, int id) : state_(std::move(state)), id_(id) {}
        std::weak_ptr<State> state_;
        int id_ = 0;
    };

    ClickEvent() = default;
    ClickEvent(const ClickEvent&) = delete;
    ClickEvent& operator=(const ClickEvent&) = delete;

    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    [[nodiscard]] Subscription Subscribe(std::function<void()> listener);

    // Listeners added or removed by a listener take effect from the next click.
    void Invoke() const;
    std::size_t ListenerCount() const { return state_->entries.size(); }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Orv
