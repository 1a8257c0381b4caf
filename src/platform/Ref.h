#pragma once
// Ref<T>: a weak, generation-checked handle to a GameObject or a Component.
//
// A Ref tests empty once its object is gone (from the end of the frame in which it was destroyed); it
// never dangles and the runtime never clears it. Class-wide fields and registries hold Refs, never raw
// pointers, because they outlive scenes. Refs are plain values: copying one costs two integers.

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sw {

class GameObject;
class Component;

namespace detail {

// Process-wide table of live objects. Slot 0 is never used, so a zero index means "empty".
class Handles {
public:
    struct Slot {
        void* ptr = nullptr;
        std::uint32_t generation = 0;
    };
    static std::uint32_t acquire(void* ptr);
    static void release(std::uint32_t index);
    static void* lookup(std::uint32_t index, std::uint32_t generation) {
        const std::vector<Slot>& s = slots();
        return index < s.size() && s[index].generation == generation ? s[index].ptr : nullptr;
    }
    static std::uint32_t generation(std::uint32_t index) { return slots()[index].generation; }
    static std::size_t liveCount();

private:
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

// What every referable thing carries: its slot in the handle table.
class Handle {
public:
    Handle(void* self) : index_(Handles::acquire(self)), generation_(Handles::generation(index_)) {}
    ~Handle() { Handles::release(index_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

} // namespace detail

template <class T>
concept Referable = std::same_as<std::remove_const_t<T>, GameObject> || std::derived_from<T, Component>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            index_ = object->handle().index();
            generation_ = object->handle().generation();
            if constexpr (std::derived_from<T, Component>) {
                // Remember the offset of T inside the component, for multiple inheritance safety.
                adjust_ = reinterpret_cast<const char*>(object) -
                          reinterpret_cast<const char*>(static_cast<const Component*>(object));
            }
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires(std::derived_from<U, T> && !std::same_as<U, T>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr once it is gone.
    T* get() const {
        void* p = detail::Handles::lookup(index_, generation_);
        if (!p) {
            return nullptr;
        }
        if constexpr (std::derived_from<T, Component>) {
            return reinterpret_cast<T*>(reinterpret_cast<char*>(static_cast<Component*>(p)) + adjust_);
        } else {
            return static_cast<T*>(p);
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    // True when the Ref was ever set, even if its object is gone since.
    bool wasSet() const { return index_ != 0; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
    std::ptrdiff_t adjust_ = 0;
};

} // namespace sw
