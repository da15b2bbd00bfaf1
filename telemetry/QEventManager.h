#pragma once
// The process-wide game event bus. A publisher fills in an event record and hands it to Raise; every
// handler registered for exactly that record's class runs at once, in registration order, on the
// calling (main) thread. No queue, no priorities, no dispatch to base classes.
//
// A handler is a method bound to its subscriber, held by a weak handle: once the subscriber is
// destroyed its handlers are dropped at the next raise of their class instead of being called.
// Only scene objects (components, scene objects) are ever called; a handler of anything else, or
// of no object at all, is dropped at its first raise. Subscribe from Awake or later: a component
// that is not yet on a scene object has no handle and would never be called.
//
//     QEventManager::instance().AddListener<PickUpMoveableObject>(this, &IFSAManager::OnPickUp);
//     PickUpMoveableObject e;
//     e.mo = item;
//     QEventManager::instance().Raise(e);
//
// A dropped handler stays known to the bus, so adding that very handler again is ignored; after
// RemoveListener the same handler may be added again. A handler that throws ends the raise: the
// handlers after it are not called and the failure travels to the publisher. Handlers may raise
// other event classes (dispatched completely before the outer raise goes on) and subscribe to or
// unsubscribe from other classes; they must not change or raise their own class.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/ObjectTable.h"
#include "telemetry/GameEvent.h"

class QEventManager {
    using MethodBits = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Subscriber {
        enum class Kind : std::uint8_t { None, SceneObject, Other };
        Kind kind = Kind::None;
        engine::ObjectHandle handle;    // SceneObject only; the null handle otherwise
        const void* address = nullptr;  // identity only; never dereferenced by the bus

        // Only a scene object can be live: for the other kinds the handle is null.
        bool IsLive() const { return engine::ObjectTable::Resolve(handle) != nullptr; }
        bool operator==(const Subscriber&) const = default;
    };

    // The internal handler: takes any game event, converts it to the handler's class and calls the
    // method on the subscriber. It reads all of itself before the method starts, so the list that
    // holds it may move while the method runs.
    struct InternalDelegate {
        void (*invoke)(const InternalDelegate&, const GameEvent&) = nullptr;
        void* target = nullptr;  // the subscriber, as the method's class
        MethodBits method{};
        std::uint64_t id = 0;  // tells the wrappers of the bus apart

        void operator()(const GameEvent& e) const { invoke(*this, e); }
    };

    template <class P>
    static MethodBits BitsOf(P pointer) {
        static_assert(sizeof(P) <= sizeof(MethodBits), "unexpected size of a method pointer");
        MethodBits bits{};
        std::memcpy(bits.data(), &pointer, sizeof(P));
        return bits;
    }
    template <class P>
    static P PointerOf(const MethodBits& bits) {
        P pointer;
        std::memcpy(&pointer, bits.data(), sizeof(P));
        return pointer;
    }
    template <class T, class M>
    static void InvokeMethod(const InternalDelegate& d, const GameEvent& e) {
        auto method = PointerOf<void (M::*)(const T&)>(d.method);
        (static_cast<M*>(d.target)->*method)(static_cast<const T&>(e));
    }
    template <class T>
    static void InvokeFunction(const InternalDelegate& d, const GameEvent& e) {
        PointerOf<void (*)(const T&)>(d.method)(static_cast<const T&>(e));
    }

public:
    // A handler for event class T: a method of a subscriber object taking `const T&`, or a free
    // function (which has no subscriber). Two handlers are the same when they have the same
    // subscriber and the same method.
    template <class T>
    class EventDelegate {
        static_assert(std::is_base_of_v<GameEvent, T>, "handlers take a game event record");

    public:
        template <class M, std::derived_from<M> S>
        EventDelegate(S* subscriber, void (M::*method)(const T&)) : subscriber_(SubscriberOf(subscriber)) {
            owner_ = &typeid(M);
            call_.invoke = &InvokeMethod<T, M>;
            call_.target = static_cast<void*>(static_cast<M*>(subscriber));
            call_.method = BitsOf(method);
        }

        EventDelegate(void (*function)(const T&)) {  // NOLINT: reads like a plain function argument
            owner_ = &typeid(void (*)(const T&));
            call_.invoke = &InvokeFunction<T>;
            call_.method = BitsOf(function);
        }

    private:
        friend class QEventManager;
        Subscriber subscriber_;
        const std::type_info* owner_ = nullptr;  // the method's class (or the function's type)
        InternalDelegate call_;
    };

    // The single bus of the process, created on first use and never replaced.
    static QEventManager& instance();

    // A bus of one's own (tests, tools); the game uses instance().
    QEventManager() = default;
    QEventManager(const QEventManager&) = delete;
    QEventManager& operator=(const QEventManager&) = delete;

    template <class T>
    void AddListener(const EventDelegate<T>& del);
    template <class T, class M, std::derived_from<M> S>
    void AddListener(S* subscriber, void (M::*method)(const T&)) {
        AddListener<T>(EventDelegate<T>(subscriber, method));
    }

    template <class T>
    void RemoveListener(const EventDelegate<T>& del);
    template <class T, class M, std::derived_from<M> S>
    void RemoveListener(S* subscriber, void (M::*method)(const T&)) {
        RemoveListener<T>(EventDelegate<T>(subscriber, method));
    }

    // Calls every live handler registered for the run-time class of `e`, then drops the handlers
    // whose subscriber was found gone.
    void Raise(const GameEvent& e);

    // Forgets every subscription.
    void RemoveAllListeners();

    // Handlers now in the list of class T, dropped ones not yet pruned included (diagnostics, tests).
    template <class T>
    std::size_t ListenerCount() const;

private:
    template <class S>
    static Subscriber SubscriberOf(S* subscriber) {
        Subscriber s;
        if (!subscriber) return s;
        const engine::Object* object = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, S>)
            object = subscriber;
        else if constexpr (std::is_polymorphic_v<S>)
            object = dynamic_cast<const engine::Object*>(subscriber);
        if (object) {
            s.kind = Subscriber::Kind::SceneObject;
            s.handle = object->handle();
            s.address = object;
        } else {
            s.kind = Subscriber::Kind::Other;
            if constexpr (std::is_polymorphic_v<S>)
                s.address = dynamic_cast<const void*>(subscriber);
            else
                s.address = subscriber;
        }
        return s;
    }

    // Same event class, same subscriber (by handle, so a new object in an old one's place is
    // another subscriber), same method.
    struct DelegateKey {
        std::type_index event;
        Subscriber subscriber;
        std::type_index owner;
        MethodBits method;
        bool operator==(const DelegateKey&) const = default;
    };
    struct DelegateKeyHash {
        std::size_t operator()(const DelegateKey& k) const noexcept;
    };

    struct Pair {
        InternalDelegate handler;
        Subscriber subscriber;
        bool removed = false;  // taken out while its list was being raised; erased afterwards
    };
    struct HandlerList {
        std::vector<Pair> pairs;
        int raising = 0;  // nesting depth of raises walking this list
        bool hasRemoved = false;
    };
    class RaiseScope;

    template <class T>
    static DelegateKey KeyOf(const EventDelegate<T>& del) {
        return DelegateKey{std::type_index(typeid(T)), del.subscriber_, std::type_index(*del.owner_),
                           del.call_.method};
    }
    HandlerList* FindList(const std::type_info& type);
    void RemovePairs(HandlerList& list, std::uint64_t handlerId);
    static void Compact(HandlerList& list);

    std::unordered_map<std::type_index, HandlerList> delegates;
    // Typed handler -> its internal handler (the id of the wrapper made for it).
    std::unordered_map<DelegateKey, std::uint64_t, DelegateKeyHash> delegateLookup;
    std::uint64_t lastHandlerId_ = 0;

    // Raise runs many times a frame: remember where the list of a class is, by its type_info's
    // address, so that most raises skip hashing the class name. Lists stay put until erased.
    struct CachedList {
        const std::type_info* type = nullptr;
        HandlerList* list = nullptr;
    };
    std::array<CachedList, 32> listCache_{};
};

template <class T>
void QEventManager::AddListener(const EventDelegate<T>& del) {
    DelegateKey key = KeyOf(del);
    if (delegateLookup.contains(key)) return;
    InternalDelegate handler = del.call_;
    handler.id = ++lastHandlerId_;
    delegateLookup.emplace(std::move(key), handler.id);
    delegates[std::type_index(typeid(T))].pairs.push_back(Pair{handler, del.subscriber_});
}

template <class T>
void QEventManager::RemoveListener(const EventDelegate<T>& del) {
    auto found = delegateLookup.find(KeyOf(del));
    if (found == delegateLookup.end()) return;
    if (auto list = delegates.find(std::type_index(typeid(T))); list != delegates.end())
        RemovePairs(list->second, found->second);
    delegateLookup.erase(found);
}

template <class T>
std::size_t QEventManager::ListenerCount() const {
    auto list = delegates.find(std::type_index(typeid(T)));
    if (list == delegates.end()) return 0;
    std::size_t n = 0;
    for (const auto& pair : list->second.pairs) n += pair.removed ? 0 : 1;
    return n;
}
