#pragma once
// The listeners of a control's event (a button's click, a slider's new value). Listeners run in
// the order added; one added or removed while the event runs takes effect from the next time.
//
//     int id = button.onClick.AddListener([this] { Login(); });
//     button.onClick.RemoveListener(id);
//     button.onClick.RemoveAllListeners();
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        int id = nextId_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t listenerCount() const { return entries_.size(); }

    // A listener that throws stops the ones after it; the failure goes to the caller.
    void Invoke(Args... args) const {
        auto copy = entries_;
        for (auto& e : copy) e.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine::ui
