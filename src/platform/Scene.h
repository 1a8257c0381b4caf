#pragma once
// Scenes, templates and the registry of scenes by name.
//
// A Scene owns its objects. Destruction is deferred: destroy() marks an object (and its subtree), which
// still counts as present until the end of the frame, when it is removed and every Ref to it, its
// children and their components tests empty. Loading another scene also waits for the end of the frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace sw {

class Runtime;

// A name plus a build function that fills a fresh root object with children and components.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};
using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef makeTemplate(std::string name, std::function<void(GameObject& root)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return runtime_; }

    // A new object at the world origin (or the parent's), in scene order after every existing one.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy of `t` named t.name + "(Clone)", placed at the world `position` and `rotation`
    // (under `parent` when given), and runs the creation hooks of its components before returning it.
    GameObject& instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject& instantiate(const TemplateRef& t, Vec3 position, Quat rotation, GameObject* parent = nullptr) {
        return instantiate(*t, position, rotation, parent);
    }
    // Marks the object and its subtree for removal at the end of the frame. Twice is harmless.
    void destroy(GameObject& object);

    // The first active object with the tag, in scene order, or nullptr.
    GameObject* findWithTag(std::string_view tag) const;
    // The object at a slash-separated path of names from a root ("HUD/FireButton"), or nullptr.
    GameObject* find(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object in scene order (creation order), including ones pending destruction.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Runs the creation hooks of every component not yet created; called by the runtime after a scene
    // build and by instantiate.
    void createPending();
    // True while a build function or a template copy is filling objects: components added then wait
    // for the creation pass instead of running onCreate at once.
    bool building() const { return buildDepth_ > 0; }

    // Held while code walks the scene's object or child lists and calls out on the way (the UI's
    // visits, the end-of-frame sweep). Creating or reparenting an object meanwhile would change a list
    // under the walker: it is a programmer error (an assertion in debug builds). Destruction and scene
    // loads are deferred, so they stay allowed.
    class WalkLock {
    public:
        explicit WalkLock(Scene& scene) : s_(scene) { ++s_.walkDepth_; }
        ~WalkLock() { --s_.walkDepth_; }
        WalkLock(const WalkLock&) = delete;
        WalkLock& operator=(const WalkLock&) = delete;

    private:
        Scene& s_;
    };
    bool locked() const { return walkDepth_ > 0; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    struct BuildScope {
        Scene& s;
        explicit BuildScope(Scene& scene) : s(scene) { ++s.buildDepth_; }
        ~BuildScope() { --s.buildDepth_; }
    };
    // Reports a structural change made under a WalkLock.
    void checkUnlocked(std::string_view change, const GameObject& object) const;
    void componentAttached(Component& c);
    void addRoot(GameObject& o);
    void removeRoot(GameObject& o);
    // Frame phases, driven by the runtime.
    void runStarts();
    void runFrames();
    void sweepDestroyed();

    Runtime& runtime_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Ref<Component>> uncreated_;
    std::vector<Ref<Component>> unstarted_;
    // Something may have become due to start since the last pass of runStarts(): a component was
    // attached or created, or an object became active. Until then a pass would find nothing, and the
    // inactive panels' components would be looked at again every frame for nothing.
    bool startsDue_ = true;
    std::vector<Ref<Component>> framers_;
    std::vector<Component*> frameSnapshot_;
    bool anyDestroyPending_ = false;
    int buildDepth_ = 0;
    int walkDepth_ = 0;
};

inline void destroy(GameObject& object) { object.scene().destroy(object); }

// The registry of scenes by name and the deferred loading between them.
class Scenes {
public:
    using Builder = std::function<void(Scene&)>;

    void add(std::string name, Builder builder);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

    // Asks for `name` to replace the active scene at the end of this frame. An unknown name logs one
    // error line and the current scene stays.
    void load(std::string_view name);
    // The name of the active scene ("" before the first load).
    const std::string& activeName() const;
    Scene* active() const { return active_.get(); }
    // Loads that have taken effect so far (a scene loaded again counts again).
    std::uint64_t loads() const { return loads_; }

private:
    friend class Runtime;
    explicit Scenes(Runtime& runtime) : runtime_(runtime) {}
    Runtime& runtime_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    std::string pending_;
    std::uint64_t loads_ = 0;
};

} // namespace sw
