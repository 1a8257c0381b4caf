/*
 * Keeps a scene's objects and drives their components through onCreate, onStart, onFrame and
 * onDetach. objects_ owns the game objects, while the lists of components waiting for a hook hold
 * Refs, which read as null once a component is gone. Runtime::frame calls runStarts, then
 * runFrames, then sweepDestroyed; destroy() only marks objects, so pointers to them hold until
 * that sweep. Scenes maps names to builders, and load() merely notes a name that the runtime acts
 * on at the end of the frame.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/Log.h"
#include "platform/Runtime.h"

namespace sw {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

Scene::~Scene() {
    // The detach hooks run while every object still exists, so one may look at its neighbours;
    // creating an object here is reported through the lock.
    WalkLock lock(*this);
    for (auto& o : objects_) {
        for (auto& c : o->components_) {
            c->onDetach();
        }
    }
    // Children before parents, so no object outlives the one it points at.
    while (!objects_.empty()) {
        objects_.pop_back();
    }
}

void Scene::checkUnlocked(std::string_view change, const GameObject& object) const {
    if (locked()) {
        // This reports the change and does not block it: unless programmerError aborts, the caller
        // carries on.
        runtime_.programmerError(std::string(change) + " \"" + object.name() +
                                 "\" while the scene's objects are being walked");
    }
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    // Checked after construction because the message needs the object's name.
    checkUnlocked("createObject", o);
    if (parent) {
        o.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&o);
        // A child made under a hidden parent starts out hidden too, so its components neither
        // start nor tick until that changes.
        o.activeInHierarchy_ = parent->activeInHierarchy();
    } else {
        roots_.push_back(&o);
    }
    return o;
}

GameObject& Scene::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    GameObject& root = createObject(t.name + "(Clone)", parent);
    {
        // Inside the scope componentAttached holds back onCreate. If the template adds A and then
        // B, A's hook already finds B, and finds the copy at its final place.
        BuildScope scope(*this);
        if (t.build) {
            t.build(root);
        }
    }
    root.transform().setRotation(rotation);
    root.transform().setPosition(position);
    // The copy's creation hooks run now, before the copy is handed back.
    std::vector<Component*> fresh;
    root.getComponentsInChildren<Component>(fresh, true);
    for (Component* c : fresh) {
        // Components attached under the scope were also queued in uncreated_. The flag, set before
        // the hook runs, keeps createPending from running it a second time.
        if (!c->created_) {
            c->created_ = true;
            startsDue_ = true;
            c->onCreate();
        }
    }
    return root;
}

void Scene::destroy(GameObject& object) {
    // A marked object had its children marked by the first call, so destroying it twice does
    // nothing more.
    if (object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    anyDestroyPending_ = true;
    for (GameObject* c : object.transform_.children()) {
        destroy(*c);
    }
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    // objects_ stays in creation order, so among several matches the oldest live, active one is
    // returned.
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->activeInHierarchy() && !o->destroyPending_) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
    // "hud/top/score" looks for a root named "hud" and hands "top/score" to it. Roots may share a
    // name, so a miss under one goes on to the next.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() == first) {
            if (slash == std::string_view::npos) {
                return r;
            }
            if (GameObject* found = r->find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

void Scene::componentAttached(Component& c) {
    unstarted_.push_back(Ref<Component>(&c));
    startsDue_ = true;
    if (c.ticks_) {
        framers_.push_back(Ref<Component>(&c));
    }
    // While a scene or template is being built the hook waits for the whole tree; otherwise it
    // runs before the attaching call returns.
    if (building()) {
        uncreated_.push_back(Ref<Component>(&c));
    } else {
        c.created_ = true;
        startsDue_ = true;
        c.onCreate();
    }
}

void Scene::addRoot(GameObject& o) { roots_.push_back(&o); }

void Scene::removeRoot(GameObject& o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end()); }

void Scene::createPending() {
    // Index loop: creation hooks may add components (template copies run their own hooks).
    for (std::size_t i = 0; i < uncreated_.size(); ++i) {
        Component* c = uncreated_[i].get();
        if (c && !c->created_) {
            c->created_ = true;
            startsDue_ = true;
            c->onCreate();
        }
    }
    uncreated_.clear();
}

void Scene::runStarts() {
    if (!startsDue_) {
        return;
    }
    // Hooks run below may make more components due; they raise the flag again.
    startsDue_ = false;
    // Entries that must wait are packed to the front as the loop runs. With A, B and C queued, B
    // hidden, and D attached by A's hook, count is 3, B moves to slot 0, D to slot 1, and the list
    // shrinks to 1 + (4 - 3) = 2.
    std::size_t count = unstarted_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i].get();
        if (!c || c->started_) {
            continue;
        }
        if (c->created_ && c->gameObject().activeInHierarchy() && !c->gameObject().destroyPending_) {
            // Set before the hook, so the component counts as started even while its onStart() is
            // running.
            c->started_ = true;
            c->onStart();
        } else {
            unstarted_[kept++] = unstarted_[i];
        }
    }
    // Components attached during these hooks were appended after `count`; keep them for next frame.
    std::move(unstarted_.begin() + static_cast<std::ptrdiff_t>(count), unstarted_.end(),
              unstarted_.begin() + static_cast<std::ptrdiff_t>(kept));
    unstarted_.resize(kept + (unstarted_.size() - count));
}

void Scene::runFrames() {
    // The snapshot is taken first because a hook may attach a ticking component, which appends to
    // framers_ and could move its storage mid-loop.
    frameSnapshot_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < framers_.size(); ++i) {
        Component* c = framers_[i].get();
        if (!c) {
            continue;
        }
        framers_[kept++] = framers_[i];
        frameSnapshot_.push_back(c);
    }
    framers_.resize(kept);
    // Components stay alive until the end of the frame, so the snapshot's pointers hold.
    for (Component* c : frameSnapshot_) {
        if (c->started_ && c->gameObject().activeInHierarchy()) {
            c->onFrame();
        }
    }
}

void Scene::sweepDestroyed() {
    if (!anyDestroyPending_) {
        return;
    }
    anyDestroyPending_ = false;
    WalkLock lock(*this);
    for (auto& o : objects_) {
        if (!o->destroyPending_) {
            continue;
        }
        for (auto& c : o->components_) {
            c->onDetach();
        }
        GameObject* parent = o->parent();
        // Only the top of a doomed subtree needs unlinking: below it, parent and child are erased
        // together.
        if (parent && !parent->destroyPending_) {
            auto& siblings = parent->transform_.children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        } else if (!parent) {
            removeRoot(*o);
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
}

// Scenes ---------------------------------------------------------------------------------------------

void Scenes::add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Scenes::has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

std::vector<std::string> Scenes::names() const {
    std::vector<std::string> out;
    for (const auto& [name, builder] : builders_) {
        out.push_back(name);
    }
    return out;
}

void Scenes::load(std::string_view name) {
    if (!has(name)) {
        runtime_.log().error("no scene named \"" + std::string(name) + "\"; staying in \"" + activeName() + "\"");
        return;
    }
    // The running scene finishes its frame before the switch, and a later load() in the same frame
    // replaces this name.
    pending_ = std::string(name);
}

const std::string& Scenes::activeName() const {
    // A static string gives the returned reference something lasting to point at when no scene is
    // active.
    static const std::string none;
    return active_ ? active_->name() : none;
}

} // namespace sw
