/*
 * Holds the process-wide slot table behind Ref: acquire() hands out a slot index for a pointer,
 * release() takes it back, and a per-slot generation tells old references from new. Released
 * indices are reused before the table grows.
 */
#include "platform/Ref.h"

namespace sw::detail {

std::vector<Handles::Slot>& Handles::slots() {
    // Starts with one entry, so index 0 is never handed out and the first acquire() returns 1.
    static std::vector<Slot> table(1);
    return table;
}

std::vector<std::uint32_t>& Handles::freeList() {
    static std::vector<std::uint32_t> list;
    return list;
}

std::uint32_t Handles::acquire(void* ptr) {
    std::vector<Slot>& s = slots();
    std::vector<std::uint32_t>& free = freeList();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].ptr = ptr;
    return index;
}

void Handles::release(std::uint32_t index) {
    Slot& slot = slots()[index];
    slot.ptr = nullptr;
    // A new generation makes every Ref to the old occupant test empty.
    ++slot.generation;
    freeList().push_back(index);
}

} // namespace sw::detail
