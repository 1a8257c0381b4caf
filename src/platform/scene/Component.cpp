/*
 * Gives components their way to the runtime's services and their delayed calls. The accessors go
 * through owner_, which GameObject::attach sets, so they cannot be used in a component's
 * constructor. Both invoke and startRoutine end in Runtime::schedule with the component as owner:
 * the first for a single method found by name, the second for a chain in which each step schedules
 * the next.
 */
#include "platform/Component.h"

#include <string>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sw {

MethodThunk MethodTable::find(std::string_view name) const {
    for (const MethodEntry& e : entries_) {
        if (name == e.name) {
            return e.call;
        }
    }
    return nullptr;
}

// A component without a table of its own gets this empty one, so invoke reports an unknown method
// instead of failing on a missing table.
const MethodTable& Component::methods() const {
    static const MethodTable empty;
    return empty;
}

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }
Time& Component::time() const { return runtime().time(); }
Input& Component::input() const { return runtime().input(); }
Physics& Component::physics() const { return runtime().physics(); }
Prefs& Component::prefs() const { return runtime().prefs(); }
Scenes& Component::scenes() const { return runtime().scenes(); }
Random& Component::random() const { return runtime().random(); }
Random& Component::worldRandom() const { return runtime().worldRandom(); }
Log& Component::log() const { return runtime().log(); }
Audio& Component::audio() const { return runtime().audio(); }

// The name is looked up now, not when the time is up, so a wrong one is reported at the call that
// made it.
void Component::invoke(std::string_view method, float seconds) {
    MethodThunk thunk = methods().find(method);
    if (!thunk) {
        runtime().programmerError(std::string("invoke: ") + methods().className() + " has no method \"" +
                                  std::string(method) + "\"");
        return;
    }
    runtime().schedule(*this, seconds, [this, thunk] { thunk(*this); });
}

namespace {

// Runs step `index` of a routine, then schedules the next one.
void runRoutineStep(Runtime& runtime, Component& owner, std::shared_ptr<Routine> routine, std::size_t index) {
    auto& steps = routine->steps();
    if (index >= steps.size()) {
        return;
    }
    // The callback shares ownership of the routine, which keeps the steps alive between calls. A
    // delay counts from the step before: delays of 1 and 2 seconds run the second step about 3
    // seconds after the start.
    runtime.schedule(owner, steps[index].seconds, [&runtime, &owner, routine, index] {
        routine->steps()[index].action();
        runRoutineStep(runtime, owner, routine, index + 1);
    });
}

} // namespace

void Component::startRoutine(Routine routine) {
    runRoutineStep(runtime(), *this, std::make_shared<Routine>(std::move(routine)), 0);
}

} // namespace sw
