#pragma once
// Rigid bodies, colliders, queries and contacts.
//
// A Collider on any object belongs to the nearest Rigidbody on that object or an ancestor; without one
// it is static. A ray or collision contact reports the object of the rigid body that owns the hit
// collider, or the collider's own object when no body owns it; a trigger contact reports the trigger
// collider's own object. The world advances by game time only, in fixed steps, so at time scale 0
// nothing moves and a velocity set meanwhile acts when play resumes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sw {

class Runtime;
class Scene;
struct Mesh;

// Collision layers. Sea collides with nothing and is skipped by rays, but overlap queries count it.
enum class Layer : std::uint8_t { Default, Sea, Wall, Ship, Enemy, Pickup, Count };

enum class Shape : std::uint8_t { Box, Sphere, Capsule, Cylinder, ConvexHull };

struct ColliderDesc {
    Shape shape = Shape::Box;
    Vec3 center{};
    // Box: full extents. Cylinder and capsule: radius and height along `axis`.
    Vec3 size = Vec3::one();
    float radius = 0.5f;
    float height = 2.0f;
    // 0 = x, 1 = y, 2 = z: the long axis of capsules and cylinders.
    int axis = 1;
    bool isTrigger = false;
    Layer layer = Layer::Default;
    // Cut out of the navigation mesh when it is baked.
    bool navObstacle = false;
    // ConvexHull: the points are the mesh's vertex positions.
    std::shared_ptr<const Mesh> hull;
};

class Collider : public Component {
public:
    explicit Collider(ColliderDesc desc = {}) : desc_(std::move(desc)) {}
    const ColliderDesc& desc() const { return desc_; }
    bool isTrigger() const { return desc_.isTrigger; }
    Layer layer() const { return desc_.layer; }
    // The object a ray or collision reports for this collider (see the header comment).
    GameObject& reportedObject() const;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    ColliderDesc desc_;
};

// Per-axis locks, combined with |.
enum Constraint : std::uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
};

struct RigidbodyDesc {
    float mass = 1;
    // Per-second damping of the linear and angular velocity: each step scales them by 1 / (1 + drag * dt).
    float drag = 0;
    float angularDrag = 0.05f;
    std::uint32_t constraints = FreezeNone;
    // Kinematic bodies go where code puts them; they push dynamic bodies and meet triggers.
    bool isKinematic = false;
    bool useGravity = true;
};

class Rigidbody : public Component {
public:
    explicit Rigidbody(RigidbodyDesc desc = {}) : desc_(desc) {}

    // The velocity after the last step, or the one code set since (it acts at the next step, also after
    // a pause at time scale 0). Frozen axes ignore their component.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    // How fast the body really went over its last step: what contacts and locks left of its velocity
    // (a ship pressed against a shore barely moves), whatever code has set since. Zero before its first
    // step; it keeps its last value while the world stands still.
    Vec3 travel() const { return travel_; }
    // Radians per second about each world axis.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w);
    float mass() const { return desc_.mass; }
    float drag() const { return desc_.drag; }
    float angularDrag() const { return desc_.angularDrag; }
    std::uint32_t constraints() const { return desc_.constraints; }
    bool isKinematic() const { return desc_.isKinematic; }

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Physics;
    RigidbodyDesc desc_;
    Vec3 velocity_{};
    Vec3 travel_{};
    Vec3 angularVelocity_{};
    bool velocityDirty_ = false;
    bool angularDirty_ = false;
};

struct RaycastHit {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
};

class Physics {
public:
    // The world steps at 120 Hz and runs up to one step ahead of game time; the Transforms of dynamic
    // bodies show their placement at the frame's game time, interpolated between the last two steps. So
    // 60 Hz frames land on steps exactly and 144 Hz frames glide between them. A step dividing both
    // (1/720 s) would cost six times the work for the same look. Twelve steps cover the longest frame
    // the clock lets through (0.1 s); time beyond that is dropped.
    static constexpr float kFixedStep = 1.0f / 120.0f;
    static constexpr int kMaxStepsPerFrame = 12;

    explicit Physics(Runtime& runtime);
    ~Physics();

    // The nearest solid collider along the ray within maxDistance (no triggers, no Sea layer, nothing
    // inactive). Sees where code placed things this frame. False for a zero direction.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit);
    // Every active collider the sphere touches (exact shapes), on every layer, triggers and the sea
    // included; each collider once.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius);

    // Whether two layers collide; Sea collides with nothing.
    void setLayersCollide(Layer a, Layer b, bool collide);
    bool layersCollide(Layer a, Layer b) const;

    // Runtime side: advance by the frame's game time, then deliver the contacts that began. Contact
    // hooks go to the components of the object carrying a rigid body, once per pair that starts to
    // touch; a trigger is reported as its own object, anything else as reportedObject().
    void step(float gameSeconds);
    void deliverContacts();
    // The scene is going away: forget its bodies.
    void clear();
    // Where between the last two steps the dynamic bodies' Transforms were placed (1 = the last step).
    float interpolation() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sw
