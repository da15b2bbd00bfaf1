/*
 * Keeps click listeners in a list shared by pointer, each under an increasing id. The event owns
 * the list and a Subscription holds only a weak reference and an id, so ending one after the event
 * is gone does nothing.
 */
#include "core/ClickEvent.h"

#include <utility>

namespace Orv {

// The moved-from object is left with id 0, which matches no listener because ids start at 1.
ClickEvent::Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

ClickEvent::Subscription& ClickEvent::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Drop the listener held so far; overwriting its id would leave it registered with no
        // handle to remove it.
        Release();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ClickEvent::Subscription::~Subscription() {
    Release();
}

void ClickEvent::Subscription::Release() {
    if (auto state = state_.lock())
        std::erase_if(state->entries, [id = id_](const State::Entry& e) { return e.id == id; });
    state_.reset();
    id_ = 0;
}

int ClickEvent::AddListener(std::function<void()> listener) {
    int id = state_->nextId++;
    state_->entries.push_back({id, std::move(listener)});
    return id;
}

void ClickEvent::RemoveListener(int id) {
    std::erase_if(state_->entries, [id](const State::Entry& e) { return e.id == id; });
}

void ClickEvent::RemoveAllListeners() {
    state_->entries.clear();
}

ClickEvent::Subscription ClickEvent::Subscribe(std::function<void()> listener) {
    return Subscription(state_, AddListener(std::move(listener)));
}

void ClickEvent::Invoke() const {
    // A listener may destroy the clickable (and this event) while it runs: keep the list alive.
    auto state = state_;
    // Loop over a copy, since a listener that adds or removes entries would invalidate iterators
    // into the live list.
    auto entries = state->entries;
    for (auto& entry : entries) entry.listener();
}

}  // namespace Orv
