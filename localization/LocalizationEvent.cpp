/*
 * Keeps handlers in a list under increasing ids and calls them in list order.
 */
#include "localization/LocalizationEvent.h"

#include <algorithm>
#include <utility>

namespace Orv {

int LocalizationEvent::Add(Handler handler) {
    const int id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void LocalizationEvent::Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void LocalizationEvent::Raise() {
    // Handlers may change handlers_ while they run, which could invalidate its iterators, so the
    // loop walks a copy.
    const auto snapshot = handlers_;
    for (const Entry& entry : snapshot) {
        // The copy still holds handlers removed earlier in this raise, so the id is looked up
        // again in the live list.
        const bool stillAdded =
            std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.id == entry.id; });
        if (stillAdded) entry.handler();
    }
}

}  // namespace Orv
