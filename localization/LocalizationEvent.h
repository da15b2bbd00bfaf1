#pragma once
// An event without arguments. Handlers run in the order they were added; a handler may add or
// remove handlers while the event is raised (a removed one that has not run yet is skipped, an
// added one first runs at the next raise).
#include <cstddef>
#include <functional>
#include <vector>

namespace Orv {

class LocalizationEvent {
public:
    using Handler = std::function<void()>;

    // Returns an id for Remove.
    int Add(Handler handler);
    void Remove(int id);
    void Raise();
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace Orv
