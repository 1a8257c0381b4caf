#pragma once
// Class-wide fields: the game state that outlives scenes, kept as static members of their owner class
// and named as the game's rules name them (Player::coins, Map::islands).
//
// Each one is declared once, in its owner's header, with SW_CLASS_WIDE:
//     SW_CLASS_WIDE(int, coins, 0);
// which defines `static inline int coins{0};` and, beside it, a record that remembers the field's
// process-start value. resetClassWideState() puts every recorded field back, so a new field is covered
// by the reset the moment it is declared. Tests call it to begin "a new process".

#include <typeinfo>
#include <vector>

namespace sw {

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
