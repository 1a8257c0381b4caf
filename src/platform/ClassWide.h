#pragma once
// Class-wide fields: the game state that outlives scenes, kept as static members of their owner class
// and named as the game's rules name them (Player::coins, Map::islands).
//
// Each one is declared once, in its owner's header, with SW_CLASS_WIDE:
//     SW_CLASS_WIDE(int, coins, 0);
// which defines `static inline int coins{0};` and, beside it, a record that remembers the field's
// process-start value. resetClassWideState() puts every recorded field back, so a new field is covered
// by the reset the moment it is declared. Tests call it to begin "a new process".

#include <array>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Bytes.h"

namespace sw {

template <class T> class Ref;

// How a class-wide field's type goes into a replay's start snapshot and the game's state checksum.
// Only the types the game declares have one: a field of any other type does not compile until its
// codec is written here. A Ref is dead at every scene load, where snapshots are taken: it is kept as
// whether it is set (the checksum tells a live one from an empty one) and always comes back empty.
template <class T> struct ClassWideCodec;

template <> struct ClassWideCodec<int> {
    static void put(ByteWriter& w, int v) { w.svarint(v); }
    static void get(ByteReader& r, int& v) { v = static_cast<int>(r.svarint()); }
};
template <> struct ClassWideCodec<bool> {
    static void put(ByteWriter& w, bool v) { w.u8(v ? 1 : 0); }
    static void get(ByteReader& r, bool& v) { v = r.u8() != 0; }
};
template <> struct ClassWideCodec<float> {
    static void put(ByteWriter& w, float v) { w.f32(v); }
    static void get(ByteReader& r, float& v) { v = r.f32(); }
};
template <> struct ClassWideCodec<std::string> {
    static void put(ByteWriter& w, const std::string& v) { w.text(v); }
    static void get(ByteReader& r, std::string& v) { v = r.text(); }
};
template <class T> struct ClassWideCodec<Ref<T>> {
    static void put(ByteWriter& w, const Ref<T>& v) { w.u8(v ? 1 : 0); }
    static void get(ByteReader& r, Ref<T>& v) {
        r.u8();
        v = Ref<T>();
    }
};
template <class T> struct ClassWideCodec<std::vector<T>> {
    static void put(ByteWriter& w, const std::vector<T>& v) {
        w.varint(v.size());
        for (const T& item : v) {
            ClassWideCodec<T>::put(w, item);
        }
    }
    static void get(ByteReader& r, std::vector<T>& v) {
        v.assign(r.count(), T{});
        for (T& item : v) {
            ClassWideCodec<T>::get(r, item);
        }
    }
};
template <class T, std::size_t N> struct ClassWideCodec<std::array<T, N>> {
    static void put(ByteWriter& w, const std::array<T, N>& v) {
        for (const T& item : v) {
            ClassWideCodec<T>::put(w, item);
        }
    }
    static void get(ByteReader& r, std::array<T, N>& v) {
        for (T& item : v) {
            ClassWideCodec<T>::get(r, item);
        }
    }
};

// One class-wide field, as the reset sees it.
class ClassWideField {
public:
    virtual ~ClassWideField() = default;
    const char* name() const { return name_; }
    // Puts the field back to its process-start value.
    virtual void reset() = 0;
    // True while the field holds its process-start value.
    virtual bool atStart() const = 0;
    // The field itself, for code that knows its type (the reset's own test).
    virtual void* address() const = 0;
    virtual const std::type_info& type() const = 0;
    // Writes the field's value (ClassWideCodec), and reads one back into it.
    virtual void save(ByteWriter& out) const = 0;
    virtual void load(ByteReader& in) = 0;

protected:
    explicit ClassWideField(const char* name);
    ClassWideField(const ClassWideField&) = delete;
    ClassWideField& operator=(const ClassWideField&) = delete;

private:
    const char* name_;
};

template <class T> class ClassWideRecord final : public ClassWideField {
public:
    // Runs during the program's static initialisation, after the field's own initialiser (it is
    // declared after the field), so the copy taken here is the process-start value.
    ClassWideRecord(const char* name, T& field) : ClassWideField(name), field_(field), start_(field) {}
    void reset() override { field_ = start_; }
    bool atStart() const override { return field_ == start_; }
    void* address() const override { return &field_; }
    const std::type_info& type() const override { return typeid(T); }
    void save(ByteWriter& out) const override { ClassWideCodec<T>::put(out, field_); }
    void load(ByteReader& in) override { ClassWideCodec<T>::get(in, field_); }

private:
    T& field_;
    const T start_;
};

// Every field declared with SW_CLASS_WIDE in the program, in the order they registered.
const std::vector<ClassWideField*>& classWideFields();

// Puts every class-wide field back to its process-start value.
void resetClassWideState();

} // namespace sw

// Inside the owner class: SW_CLASS_WIDE(Type, name, initial value). A type with a comma in it goes
// through an alias first.
#define SW_CLASS_WIDE(Type, name, ...)                                                                       \
    static inline Type name{__VA_ARGS__};                                                                    \
    static inline ::sw::ClassWideRecord<Type> name##Record_ {                                                \
#name, name                                                                                          \
    }
