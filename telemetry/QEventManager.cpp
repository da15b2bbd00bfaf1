#include "telemetry/QEventManager.h"

#include <algorithm>

#include "engine/async/FrameLoop.h"

namespace {

std::size_t Mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

QEventManager& QEventManager::instance() {
    static QEventManager instanceInternal;
    // A fresh frame loop (a new test world) starts with nobody listening.
    static const int resetHook = engine::FrameLoop::OnReset([] { instanceInternal.RemoveAllListeners(); });
    (void)resetHook;
    return instanceInternal;
}

std::size_t QEventManager::DelegateKeyHash::operator()(const DelegateKey& k) const noexcept {
    std::size_t h = k.event.hash_code();
    h = Mix(h, static_cast<std::size_t>(k.subscriber.kind));
    h = Mix(h, (static_cast<std::size_t>(k.subscriber.handle.index) << 16) ^ k.subscriber.handle.generation);
    h = Mix(h, std::hash<const void*>{}(k.subscriber.address));
    h = Mix(h, k.owner.hash_code());
    for (unsigned char b : k.method) h = Mix(h, b);
    return h;
}

// Keeps the list's pairs in place while it is walked: removals during a raise only mark pairs,
// and the outermost raise erases them when it ends, also when a handler throws.
class QEventManager::RaiseScope {
public:
    explicit RaiseScope(HandlerList& list) : list_(list) { ++list_.raising; }
    ~RaiseScope() {
        if (--list_.raising == 0 && list_.hasRemoved) Compact(list_);
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

private:
    HandlerList& list_;
};

QEventManager::HandlerList* QEventManager::FindList(const std::type_info& type) {
    CachedList& cached = listCache_[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % listCache_.size()];
    if (cached.type == &type) return cached.list;
    auto found = delegates.find(std::type_index(type));
    if (found == delegates.end()) return nullptr;
    cached = CachedList{&type, &found->second};
    return cached.list;
}

void QEventManager::Raise(const GameEvent& e) {
    HandlerList* found = FindList(typeid(e));
    if (!found) return;
    HandlerList& list = *found;
    RaiseScope scope(list);

    std::vector<std::size_t> gone;
    // Handlers added during the walk wait for the next raise.
    const std::size_t count = list.pairs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Pair& pair = list.pairs[i];
        if (pair.removed) continue;
        if (!pair.subscriber.IsLive()) {
            gone.push_back(i);
            continue;
        }
        // The wrapper reads what it needs from the pair before the handler starts, so the list
        // may grow (and move) while the handler runs.
        pair.handler(e);
    }

    // Reached only when no handler threw: a failed raise prunes nothing.
    for (std::size_t i : gone) list.pairs[i].removed = true;
    if (!gone.empty()) list.hasRemoved = true;
}

void QEventManager::RemoveAllListeners() {
    delegateLookup.clear();
    listCache_ = {};
    for (auto it = delegates.begin(); it != delegates.end();) {
        if (it->second.raising > 0) {
            for (auto& pair : it->second.pairs) pair.removed = true;
            it->second.hasRemoved = true;
            ++it;
        } else {
            it = delegates.erase(it);
        }
    }
}

void QEventManager::RemovePairs(HandlerList& list, std::uint64_t handlerId) {
    for (auto& pair : list.pairs)
        if (pair.handler.id == handlerId) pair.removed = true;
    list.hasRemoved = true;
    if (list.raising == 0) Compact(list);
}

void QEventManager::Compact(HandlerList& list) {
    std::erase_if(list.pairs, [](const Pair& pair) { return pair.removed; });
    list.hasRemoved = false;
}
