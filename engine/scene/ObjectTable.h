#pragma once
// The slot table behind weak handles. Every live scene object and component has a slot; a handle
// is (slot index, generation). Releasing a slot bumps its generation, so every handle to the old
// occupant resolves to null from then on, even after the slot is reused.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
}  // namespace detail

class ObjectTable {
public:
    static void Register(Object& object);
    static void Release(Object& object);

    static Object* Resolve(ObjectHandle handle) {
        if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
        const detail::ObjectSlot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

    // Slots in use (diagnostics, tests).
    static std::size_t LiveCount() { return slots_.size() - 1 - free_.size(); }

private:
    // Slot 0 is never used, so the zero handle is the null handle.
    static inline std::vector<detail::ObjectSlot> slots_ = std::vector<detail::ObjectSlot>(1);
    static inline std::vector<std::uint32_t> free_;
    static inline int nextInstanceId_ = 1;
};

}  // namespace engine
