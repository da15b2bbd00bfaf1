#pragma once
// Orv::Singleton<T>: the other scene-singleton base.
//
//   Instance(): the cached instance while it is live; otherwise an existing T in the loaded
//   scenes; otherwise, if T has a public static MakeInstance(), its result: nothing (a null
//   pointer or handle, or a void MakeInstance) gives no instance; a T becomes the instance;
//   anything else falls through; a MakeInstance that cannot be called without an object (not
//   static, or needing arguments) falls through too. Otherwise a new object named after T with a
//   new T.
//   Awake: a T whose cached instance is another component destroys its own object. A waking T
//   never makes itself the instance.
//   ForgetInstance(): drops the cached instance (one being destroyed, which stays resolvable until
//   the end of the frame), so that the next Instance() looks again.
#include <cstddef>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeName.h"

namespace Orv {

namespace detail {

// What MakeInstance gave: `nothing` is set for a null result; a T comes back; else nullptr.
template <class T, class R>
T* AsInstance(R& made, bool& nothing) {
    if constexpr (std::is_same_v<std::remove_cv_t<R>, std::nullptr_t>) {
        nothing = true;
        return nullptr;
    } else if constexpr (std::is_pointer_v<R>) {
        if (!made) {
            nothing = true;
            return nullptr;
        }
        using U = std::remove_cv_t<std::remove_pointer_t<R>>;
        if constexpr (std::is_convertible_v<U*, T*>) {
            return const_cast<U*>(made);
        } else if constexpr (std::is_polymorphic_v<U>) {
            return dynamic_cast<T*>(const_cast<U*>(made));
        } else {
            return nullptr;
        }
    } else if constexpr (engine::detail::IsRef<std::remove_cv_t<R>>::value) {
        auto* target = made.Get();
        return AsInstance<T>(target, nothing);
    } else {
        return nullptr;
    }
}

}  // namespace detail

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* cached = instance_.Get()) return cached;
        if (T* found = engine::FindFirstObjectByType<T>()) {
            instance_ = found;
            return found;
        }
        if constexpr (requires { T::MakeInstance(); }) {
            using Result = decltype(T::MakeInstance());
            if constexpr (std::is_void_v<Result>) {
                T::MakeInstance();
                return nullptr;
            } else {
                auto made = T::MakeInstance();
                bool nothing = false;
                if (T* t = detail::AsInstance<T>(made, nothing)) {
                    instance_ = t;
                    return t;
                }
                if (nothing) return nullptr;
            }
        }
        engine::SceneObject* object = engine::SceneObject::Create(engine::ShortTypeName<T>());
        T* created = object->template AddComponent<T>();
        instance_ = created;
        return created;
    }

protected:
    static void ForgetInstance() { instance_.Reset(); }

    void Awake() override {
        T* cached = instance_.Get();
        if (cached && cached != static_cast<T*>(this)) engine::Destroy(gameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Orv
