/*
 * Hands out and takes back the slots that handles point to. Registering an object twice changes
 * nothing, and the destructor releases the slot.
 */
#include "engine/scene/ObjectTable.h"

#include "engine/scene/Object.h"

namespace engine {

void ObjectTable::Register(Object& object) {
    if (object.handle_.index != 0) return;
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = &object;
    object.handle_ = {index, slots_[index].generation};
    // An object registered again after a release gets a new handle but keeps its number.
    if (object.instanceId_ == 0) object.instanceId_ = nextInstanceId_++;
}

void ObjectTable::Release(Object& object) {
    ObjectHandle h = object.handle_;
    if (h.index == 0 || h.index >= slots_.size() || slots_[h.index].object != &object) return;
    detail::ObjectSlot& slot = slots_[h.index];
    slot.object = nullptr;
    // With slot 5 at generation 1, release makes it 2, so an old handle (5, 1) no longer matches.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // wrapped: zero stays the null generation
    free_.push_back(h.index);
}

Object::~Object() {
    ObjectTable::Release(*this);
}

}  // namespace engine
