/*
 * Keeps the tree of game objects: where each stands, which are active and how they are found by
 * name. Only local position, rotation and scale are stored; world values are worked out by walking
 * up the parents at each call, and setters for world values convert to local ones first. A change
 * of pose or parent raises the version of the whole subtree, and a change of activity is likewise
 * passed down. A parent's child list and the child's parent_ must agree, which setParent sees to.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace sw {

// Transform ------------------------------------------------------------------------------------------

Vec3 Transform::position() const {
    return parent_ ? parent_->transform().localToWorld().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    const Transform& p = parent_->transform();
    // Undoes the parent's position, rotation and scale in turn; the conjugate of a unit quaternion
    // is its inverse. Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes (14 -
    // 10) / 2 = 2. An axis the parent scales to 0 has no answer and gets 0.
    Vec3 local = p.rotation().conjugate() * (world - p.position());
    Vec3 s = p.worldScale();
    setLocalPosition({s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0});
}

Quat Transform::rotation() const {
    return parent_ ? (parent_->transform().rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat world) {
    setLocalRotation(parent_ ? (parent_->transform().rotation().conjugate() * world).normalized() : world);
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

// Multiplies the scales axis by axis and leaves rotations out, so under a turned parent with
// uneven scale this is not the exact stretch along the world's axes.
Vec3 Transform::worldScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = parent_; p; p = p->parent()) {
        s = scale(s, p->transform().localScale_);
    }
    return s;
}

void Transform::rotateAround(Vec3 worldAxis, float degrees) {
    setRotation((Quat::angleAxis(degrees, worldAxis) * rotation()).normalized());
}

void Transform::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) {
        return;
    }
    // Refuse cycles: an object cannot go under its own descendant.
    for (GameObject* p = parent; p; p = p->parent()) {
        if (p == &owner_) {
            owner_.runtime().programmerError("setParent: \"" + owner_.name() + "\" cannot go under its own child");
            return;
        }
    }
    Scene& scene = owner_.scene();
    scene.checkUnlocked("setParent", owner_);
    // Taken before parent_ changes, since all three are worked out through the current parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 keptWorldScale = worldScale();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    } else {
        scene.removeRoot(owner_);
    }
    parent_ = parent;
    if (parent_) {
        parent_->transform().children_.push_back(&owner_);
    } else {
        scene.addRoot(owner_);
    }
    if (keepWorld) {
        // A world scale of 6 under a new parent of scale 2 becomes a local 3. The setters below
        // already convert through the new parent, as parent_ is set by now.
        Vec3 ps = parent_ ? parent_->transform().worldScale() : Vec3::one();
        localScale_ = {ps.x != 0 ? keptWorldScale.x / ps.x : 0, ps.y != 0 ? keptWorldScale.y / ps.y : 0,
                       ps.z != 0 ? keptWorldScale.z / ps.z : 0};
        setRotation(worldRot);
        setPosition(worldPos);
    }
    // Needed without keepWorld too: the local values stay, but the world pose they give has
    // changed.
    touch();
    // Activity is inherited, so going under an inactive parent switches the subtree off, and
    // leaving one can switch it on.
    owner_.refreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

// An index out of range, a negative one included, throws std::out_of_range.
GameObject& Transform::child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->transform().children_ : owner_.scene().roots();
    auto it = std::find(list.begin(), list.end(), &owner_);
    return static_cast<int>(it - list.begin());
}

Mat4 Transform::localToWorld() const {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->transform().localToWorld() * local : local;
}

// Descendants are touched as well, because their world poses depend on this one.
void Transform::touch() {
    ++version_;
    for (GameObject* c : children_) {
        c->transform().touch();
    }
}

// GameObject -----------------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_.runtime(); }

// Under an inactive parent this only records the wish: activeInHierarchy_ stays false until the
// parent is active.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    refreshActive(parent() ? parent()->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // The children's state depends on this object only through this value, so when it stays the
    // same the subtree is already right.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    if (now) {
        scene_.startsDue_ = true;
    }
    for (GameObject* c : transform_.children()) {
        c->refreshActive(now);
    }
}

// The owner is set and the component listed before onAttach runs, so that it can already use its
// accessors. The scene hears of it last.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    c.onAttach();
    scene_.componentAttached(c);
}

GameObject& GameObject::createChild(std::string name) { return scene_.createObject(std::move(name), this); }

// The path starts below this object, and an empty one gives the object itself. Among children of
// the same name the first is taken, with no going back: for "A/B", a second A holding B is not
// tried if the first has none.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        for (GameObject* c : at->transform_.children()) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// Starts with the root's own name, so to look the result up again, find must be called on the root
// with that first part removed.
std::string GameObject::path() const {
    std::string p = name_;
    for (GameObject* o = parent(); o; o = o->parent()) {
        p = o->name() + "/" + p;
    }
    return p;
}

} // namespace sw
