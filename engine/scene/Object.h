#pragma once
// The base of everything a scene holds (scene objects and components): a stable identity number
// and a slot in the handle table. Objects are never copied.
#include "engine/scene/ObjectTable.h"

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the life of the process; never reused.
    int GetInstanceID() const { return instanceId_; }
    ObjectHandle handle() const { return handle_; }
    // False once the object has been destroyed (its handles resolve to null).
    bool IsAlive() const { return handle_.index != 0 && ObjectTable::Resolve(handle_) == this; }

protected:
    Object() = default;

private:
    friend class ObjectTable;
    ObjectHandle handle_;
    int instanceId_ = 0;
};

}  // namespace engine
