#pragma once
// Ref<T>: a weak handle to a scene object or a component (or to a component through one of its
// interfaces). It never keeps anything alive; once the target is destroyed it resolves to null.
//
//     Ref<GameTimer> timer = FindFirstObjectByType<GameTimer>();
//     if (auto* t = timer.Get()) row.timer_time = static_cast<int>(t->GetTime());
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    using element_type = T;

    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}               // NOLINT: a null handle reads naturally as `= nullptr`
    Ref(T* target) : handle_(HandleOf(target)) {}  // NOLINT: handles are taken from pointers all the time
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
        : handle_(other.handle()) {}  // NOLINT

    // A handle to `object` if it is a T, else the null handle.
    static Ref FromObject(Object* object) {
        Ref r;
        if (object && dynamic_cast<T*>(object)) r.handle_ = object->handle();
        return r;
    }

    T* Get() const {
        Object* o = ObjectTable::Resolve(handle_);
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);  // the generation guarantees the slot still holds our T
        else
            return o ? dynamic_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The same handle seen as another type (null when the target is not a U).
    template <class U>
    Ref<U> As() const {
        return Ref<U>::FromObject(ObjectTable::Resolve(handle_));
    }

    void Reset() { handle_ = {}; }
    ObjectHandle handle() const { return handle_; }
    // True when the handle was never set (as opposed to set to an object now destroyed).
    bool IsEmpty() const { return handle_.index == 0; }

    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* target) const { return Get() == target; }

private:
    static ObjectHandle HandleOf(T* target) {
        if (!target) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<Object*>(target)->handle();
        } else {
            static_assert(std::is_polymorphic_v<T>, "Ref<T> of a non-Object type needs a polymorphic T");
            auto* o = dynamic_cast<Object*>(target);
            return o ? o->handle() : ObjectHandle{};
        }
    }

    ObjectHandle handle_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        auto h = r.handle();
        return std::hash<unsigned long long>{}((static_cast<unsigned long long>(h.index) << 32) |
                                               h.generation);
    }
};
