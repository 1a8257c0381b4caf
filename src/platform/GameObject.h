#pragma once
// Scene objects, their placement and their components.
//
// A GameObject has a name, a tag, an active flag, a Transform (parent, indexed children, local and world
// placement) and components. The Scene owns every object; game code holds Refs or, within one hook,
// plain references.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sw {

class Scene;
class Runtime;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    // World Euler angles in degrees (pitch x, yaw y, roll z).
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    // The product of the scales up the hierarchy (rotation-free approximation, as lossy scale is).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Rotates by `degrees` about a world axis through the object's own position.
    void rotateAround(Vec3 worldAxis, float degrees);

    GameObject* parent() const { return parent_; }
    // Re-parents; with keepWorld the world placement stays, else the local values stay. A null parent
    // makes the object a root of its scene.
    void setParent(GameObject* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    int siblingIndex() const;

    // Object-to-world matrix.
    Mat4 localToWorld() const;

    GameObject& gameObject() const { return owner_; }
    // Bumped on every change of this transform or an ancestor's; the physics and render backends use
    // it to see what code moved.
    std::uint32_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Scene;
    void touch();

    GameObject& owner_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    std::uint32_t version_ = 0;
};

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return transform_.parent(); }

    // Adds a component. Outside a scene build or template copy its creation hook runs at once.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (GameObject* child : transform_.children()) {
            if (T* t = child->getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        for (GameObject* child : transform_.children()) {
            child->getComponentsInChildren<T>(out, includeInactive);
        }
    }
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent()) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Makes a child object (placed at the parent's origin) in the same scene.
    GameObject& createChild(std::string name);
    // The descendant at a slash-separated path of names ("Panel/Close"), or nullptr.
    GameObject* find(std::string_view path) const;
    // The path of names from the scene root down to this object.
    std::string path() const;

    Scene& scene() const { return scene_; }
    Runtime& runtime() const;
    // True from destroy() until the object is removed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    const detail::Handle& handle() const { return handle_; }

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);

    detail::Handle handle_{this};
    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides a referenced object (panels, labels); an empty reference is left alone.
inline void show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* o = object.get()) {
        o->setActive(visible);
    }
}

} // namespace sw
