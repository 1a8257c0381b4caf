#pragma once
// Component: the base of every behaviour attached to a GameObject.
//
// Hooks, in the order the runtime calls them (all on the main thread, one call at a time):
//   onCreate()  for every component of a newly loaded scene, before any onStart() of that scene; for a
//               template copy, during instantiate(); for a component added at run time, at once.
//   onStart()   once, before the first onFrame(); for an object that starts inactive, in the first frame
//               it is active in the hierarchy.
//   onFrame()   once per frame while active in the hierarchy, also at time scale 0.
//   onTriggerEnter(other), onCollisionEnter(other)
//               after the physics step, from buffered contacts.
// Only hooks a component overrides cost anything per frame: a component is walked each frame when its
// class declares onFrame() (decided once, when it is added; see ticksEveryFrame), never otherwise.
//
// Delayed calls and buttons find methods by exact name in the component's method table, declared once
// with SW_METHODS. An unknown name is a programmer error: it asserts in debug builds and logs one error
// line in release.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Ref.h"

namespace sw {

class GameObject;
class Transform;
class Runtime;
class Time;
class Input;
class Physics;
class Prefs;
class Scenes;
class Random;
class Log;
class Audio;
class Component;

using MethodThunk = void (*)(Component&);

struct MethodEntry {
    const char* name;
    MethodThunk call;
};

template <class T, void (T::*Method)()>
void methodThunk(Component& c) {
    (static_cast<T&>(c).*Method)();
}

class MethodTable {
public:
    MethodTable() = default;
    MethodTable(const char* className, std::initializer_list<MethodEntry> entries)
        : className_(className), entries_(entries) {}
    // The method of that exact name, or nullptr.
    MethodThunk find(std::string_view name) const;
    const char* className() const { return className_; }
    const std::vector<MethodEntry>& entries() const { return entries_; }

private:
    const char* className_ = "Component";
    std::vector<MethodEntry> entries_;
};

// Inside a component class: SW_METHODS(Player, SW_METHOD(stopRotation), SW_METHOD(ReloadCannon))
#define SW_METHOD(name) ::sw::MethodEntry{#name, &::sw::methodThunk<SwSelf, &SwSelf::name>}
#define SW_METHODS(Class, ...)                                                                             \
    using SwSelf = Class;                                                                                  \
    const ::sw::MethodTable& methods() const override {                                                    \
        static const ::sw::MethodTable table{#Class, {__VA_ARGS__}};                                       \
        return table;                                                                                      \
    }

// A timed routine: steps that each wait some game seconds and then run.
class Routine {
public:
    Routine& wait(float seconds, std::function<void()> then) {
        steps_.push_back({seconds, std::move(then)});
        return *this;
    }
    struct Step {
        float seconds;
        std::function<void()> action;
    };
    std::vector<Step>& steps() { return steps_; }

private:
    std::vector<Step> steps_;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(GameObject& other) { (void)other; }
    virtual void onCollisionEnter(GameObject& other) { (void)other; }

    virtual const MethodTable& methods() const;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;

    // Services of the runtime this component lives in.
    Time& time() const;
    Input& input() const;
    Physics& physics() const;
    Prefs& prefs() const;
    Scenes& scenes() const;
    Random& random() const;
    // The sea's own stream (Runtime::worldRandom): only world generation draws from it.
    Random& worldRandom() const;
    Log& log() const;
    Audio& audio() const;

    // Calls the method named `method` of this component after `seconds` of game time. The call dies with
    // the object.
    void invoke(std::string_view method, float seconds);
    // Starts a routine; it dies with the object.
    void startRoutine(Routine routine);

    bool started() const { return started_; }
    const detail::Handle& handle() const { return handle_; }

protected:
    // Platform components register with their service when attached to an object and leave it when
    // the object goes. Game components leave these alone.
    virtual void onAttach() {}
    virtual void onDetach() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;

    detail::Handle handle_{this};
    GameObject* owner_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool ticks_ = false;
};

// True when T, or a class between Component and T, declares onFrame(): naming &T::onFrame gives a
// member pointer of the class that declares it. Calling the base onFrame() from an override changes
// nothing.
template <class T>
inline constexpr bool ticksEveryFrame = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;

} // namespace sw
