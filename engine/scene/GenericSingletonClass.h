#pragma once
// GenericSingletonClass<T>: a scene component of which one instance exists.
//
//   Instance(): the cached instance while it is live; otherwise the first T found in the loaded
//   scenes (inactive objects included); otherwise a new object named after T with a new T.
//   Awake: if another instance is already cached, this one sets isDestroyed and destroys its
//   own object; otherwise it becomes the instance and, with dontDestroyOnLoad (true unless the
//   scene says otherwise), moves its object to the persistent scene.
//
//     class LevelManager : public GenericSingletonClass<LevelManager> {
//     protected:
//         void Awake() override {
//             GenericSingletonClass::Awake();
//             if (isDestroyed) return;   // the duplicate does nothing more
//             ...
//         }
//     };
//
// A derived Fields override calls GenericSingletonClass::Fields first.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeName.h"

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    bool dontDestroyOnLoad = true;
    bool isDestroyed = false;

    static T* Instance() {
        if (T* cached = instance_.Get()) return cached;
        if (T* found = engine::FindFirstObjectByType<T>()) {
            instance_ = found;
            return found;
        }
        engine::SceneObject* object = engine::SceneObject::Create(engine::ShortTypeName<T>());
        T* created = object->template AddComponent<T>();
        instance_ = created;
        return created;
    }

    void Fields(engine::FieldVisitor& visitor) override {
        visitor.Field("dontDestroyOnLoad", dontDestroyOnLoad);
    }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* cached = instance_.Get();
        if (cached && cached != self) {
            isDestroyed = true;
            engine::Destroy(gameObject());
            return;
        }
        instance_ = self;
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};
