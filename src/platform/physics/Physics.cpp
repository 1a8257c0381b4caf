// The physics world on Bullet.
//
// Every Rigidbody is one Bullet rigid body whose shape is a compound of the solid colliders it owns
// (those on its object and on descendants without a nearer body). Every other collider, and every
// trigger, is a Bullet collision object of its own: static ones stay where code put them, triggers of a
// body ride along with it. Each record remembers the Transform version it last saw, so that whatever
// code moved is pushed into the world before the next step or query.
#include "platform/Physics.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/physics/ColliderGeometry.h"

namespace sw {

namespace {

constexpr int kLayers = static_cast<int>(Layer::Count);
// Which layers collide with which; Sea collides with nothing.
using LayerMatrix = std::array<std::array<bool, kLayers>, kLayers>;
// Marks a record as not yet synced: a Transform's version differs from it, so the next sync places
// the record afresh.
constexpr std::uint32_t kNoVersion = ~0u;
// A manifold point this close counts as touching; the library keeps points a little apart as well.
constexpr float kTouchDistance = 0.0f;
// Bullet's default margin; thin shapes get a smaller one so that the margin never eats the shape.
constexpr float kMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
// Normalised so that rounding in the library's matrix to quaternion conversion does not reach the
// Transforms.
Quat fromBt(const btQuaternion& q) {
    return Quat{q.x(), q.y(), q.z(), q.w()}.normalized();
}
btTransform toBt(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

// One bit for each layer in a 32-bit mask, so a layer's index has to stay below 32.
std::uint32_t layerBit(Layer l) {
    return 1u << static_cast<int>(l);
}

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyRec;

// What every Bullet collision object of ours points at through its user pointer.
struct Entry {
    enum class Kind : std::uint8_t { Body, Collider };
    // Tells which derived record an Entry is; the downcasts in ownObjectOf and RayCallback depend
    // on it.
    Kind kind;
    // Names the entry in pair keys. Ids count up and are not handed out again when a record goes,
    // so an old key does not match a newer record.
    std::uint32_t id = 0;
    // The layers of the entry's solid shapes, and the layers those collide with.
    std::uint32_t layers = 0;
    std::uint32_t collides = 0;
    Motion motion = Motion::Static;
    bool trigger = false;
    // The body this entry moves with (a body is its own), or none.
    BodyRec* body = nullptr;
    explicit Entry(Kind k) : kind(k) {}
};

struct ColliderRec : Entry {
    ColliderRec() : Entry(Kind::Collider) {}
    // The collision matrix of the world the collider belongs to.
    const LayerMatrix* matrix = nullptr;
    Collider* collider = nullptr;
    // Owned here; a body's compound and the collision object merely point at it. It must leave
    // both before it is replaced or freed.
    std::unique_ptr<btCollisionShape> shape;
    // Used when the collider stands alone: no body owns it, or it is a trigger.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool active = false;
    std::uint32_t seenVersion = kNoVersion;
    // The world scale the shape was built for. Shapes hold scale but not placement, so a plain
    // move keeps the shape.
    Vec3 seenScale{};
    // Placement in the owning body's frame.
    btTransform inBody = btTransform::getIdentity();
    Layer layer() const { return collider->layer(); }
};

struct BodyRec : Entry {
    BodyRec() : Entry(Kind::Body) { body = this; }
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    // Includes triggers and inactive colliders, which rebuildBody leaves out of the compound.
    std::vector<ColliderRec*> owned;
    bool inWorld = false;
    // Starts true so that the first sync gives the body its shape, mass and flags before it enters
    // the world.
    bool shapeDirty = true;
    std::uint32_t seenVersion = kNoVersion;
    // Placement before and after the last fixed step, and what was last written to the Transform.
    Vec3 prevPos{}, currPos{}, shownPos{};
    Quat prevRot{}, currRot{}, shownRot{};
    // Frozen axes keep the coordinate they had when code last placed the body.
    Vec3 lockedPos{};
};

// The user pointer is stored as Entry*, so it must be read back as Entry* and cast down
// afterwards. Code that sets one on a collision object has to cast to Entry* first.
Entry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

// Shapes carry a ColliderRec* instead, set in buildShape. The compound, the empty shape and the
// query sphere carry none and give null.
ColliderRec* colliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
}

// The smaller id goes in the upper half, so the order of the two does not matter: (7, 3) and (3,
// 7) both give 3 above and 7 below.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

// Events wait between the step and deliver, and either object may be gone by then, hence Refs and
// not pointers.
struct ContactEvent {
    Ref<GameObject> receiver;
    Ref<GameObject> other;
    bool trigger;
};

// Only pairs that can raise an event or push a body are worth the narrow phase.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Entry* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Entry* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // Two entries of one body, such as the body and a trigger riding on it, do not meet.
        if (!a || !b || (a->body && a->body == b->body)) {
            return false;
        }
        // One direction is enough because the matrix is kept symmetric. For a body with several
        // layers this is a coarse test over all its shapes; childPairAllowed then decides for the
        // single children.
        if ((a->layers & b->collides) == 0) {
            return false;
        }
        bool anyDynamic = a->motion == Motion::Dynamic || b->motion == Motion::Dynamic;
        bool anyMoving = a->motion != Motion::Static || b->motion != Motion::Static;
        // A dynamic body is worth testing against whatever its layers allow. Without one, the pair
        // needs a trigger and something that moves: a kinematic body meets a fixed trigger, but
        // not a fixed wall.
        return anyDynamic || ((a->trigger || b->trigger) && anyMoving);
    }
};

} // namespace

struct Physics::Impl {
    explicit Impl(Runtime& r) : runtime(r) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        for (auto& row : matrix) {
            row.fill(true);
        }
        // Both the row and the column are cleared, which keeps the matrix symmetric.
        for (int l = 0; l < kLayers; ++l) {
            matrix[static_cast<int>(Layer::Sea)][l] = false;
            matrix[l][static_cast<int>(Layer::Sea)] = false;
        }
        // Colliders of one body may sit on different layers: the compound's children are filtered
        // one by one against the matrix of the world they belong to.
        gCompoundChildShapePairCallback = &childPairAllowed;
        // These callbacks are globals of the library, shared by all worlds. That is why the
        // function is static and finds its matrix through the collider's record.
        gCompoundCompoundChildShapePairCallback = &childPairAllowed;
    }
    // Takes the objects out while world and records both still exist. Left to the members' own
    // destruction, the records would go first, since they are declared after the world.
    ~Impl() { clearAll(); }

    static bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
        ColliderRec* ca = colliderOfShape(a);
        ColliderRec* cb = colliderOfShape(b);
        // A shape without a record, such as the sphere of overlapSphere, is let through.
        if (!ca || !cb) {
            return true;
        }
        return (*ca->matrix)[static_cast<int>(ca->layer())][static_cast<int>(cb->layer())];
    }

    bool collide(Layer a, Layer b) const { return matrix[static_cast<int>(a)][static_cast<int>(b)]; }
    // Turns one row of the matrix into a bit mask: a layer that collides with layers 0 and 2 gives
    // binary 101.
    std::uint32_t collidesMask(Layer l) const {
        std::uint32_t m = 0;
        for (int o = 0; o < kLayers; ++o) {
            if (matrix[static_cast<int>(l)][o]) {
                m |= 1u << o;
            }
        }
        return m;
    }

    // Registration ---------------------------------------------------------------------------------

    void addCollider(Collider& c) {
        auto rec = std::make_unique<ColliderRec>();
        rec->matrix = &matrix;
        rec->collider = &c;
        rec->id = nextId++;
        rec->trigger = c.isTrigger();
        colliderIndex[&c] = rec.get();
        colliders.push_back(std::move(rec));
        // Just the record is made here. The next sync finds the owner, builds the shape and, where
        // the collider stands alone, makes its collision object.
        structureDirty = true;
    }

    void removeCollider(Collider& c) {
        auto it = colliderIndex.find(&c);
        if (it == colliderIndex.end()) {
            return;
        }
        ColliderRec* rec = it->second;
        colliderIndex.erase(it);
        // The order matters: the shape leaves the compound and the object leaves the world before
        // the record that owns both is freed below.
        disown(*rec);
        removeStandalone(*rec);
        forgetPairs(rec->id);
        std::erase_if(colliders, [rec](const auto& p) { return p.get() == rec; });
    }

    void addBody(Rigidbody& b) {
        auto rec = std::make_unique<BodyRec>();
        rec->rigidbody = &b;
        rec->id = nextId++;
        // No mass and an empty shape are placeholders until rebuildBody sets the real ones.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &empty);
        rec->rb = std::make_unique<btRigidBody>(info);
        rec->rb->setUserPointer(static_cast<Entry*>(rec.get()));
        // The body does not fall asleep, so a velocity written by a later sync takes effect
        // without waking it.
        rec->rb->setActivationState(DISABLE_DEACTIVATION);
        rec->motion = b.isKinematic() ? Motion::Kinematic : Motion::Dynamic;
        bodyIndex[&b] = rec.get();
        bodies.push_back(std::move(rec));
        // A new body may be nearer to existing colliders than their present owner, so all of them
        // look up their owner again.
        structureDirty = true;
    }

    void removeBody(Rigidbody& b) {
        auto it = bodyIndex.find(&b);
        if (it == bodyIndex.end()) {
            return;
        }
        BodyRec* rec = it->second;
        bodyIndex.erase(it);
        for (ColliderRec* c : rec->owned) {
            // The collider stays; it finds its new owner (or none) at the next sync.
            c->body = nullptr;
            // Forces the next sync to treat the collider as moved. A trigger that stays in the
            // world would otherwise keep the last placement it had on the body.
            c->seenVersion = kNoVersion;
        }
        rec->owned.clear();
        if (rec->inWorld) {
            world.removeRigidBody(rec->rb.get());
        }
        forgetPairs(rec->id);
        // Frees the body and its compound, but not the child shapes, which belong to the
        // colliders.
        std::erase_if(bodies, [rec](const auto& p) { return p.get() == rec; });
        structureDirty = true;
    }

    // Drops all records, contacts and waiting events. The layer matrix and the id counter are left
    // as they are, so layer rules set earlier still hold afterwards.
    void clearAll() {
        for (auto& c : colliders) {
            removeStandalone(*c);
        }
        for (auto& b : bodies) {
            if (b->inWorld) {
                world.removeRigidBody(b->rb.get());
            }
        }
        // Bodies go before colliders, so that the compounds are gone before the shapes they point
        // at.
        bodies.clear();
        colliders.clear();
        colliderIndex.clear();
        bodyIndex.clear();
        touching.clear();
        events.clear();
        ahead = 0;
        alpha = 1;
    }

    // Ownership and shapes ----------------------------------------------------------------------------

    // Takes the collider out of its body's compound; the body rebuilds its shape at the next sync.
    void disown(ColliderRec& c) {
        BodyRec* owner = c.body;
        if (!owner) {
            return;
        }
        // The child is removed at once and not left to the rebuild, because the caller may free
        // the shape before then.
        if (owner->compound && c.shape) {
            owner->compound->removeChildShape(c.shape.get());
        }
        std::erase(owner->owned, &c);
        owner->shapeDirty = true;
        c.body = nullptr;
    }

    // The collision object itself is kept, and syncCollider adds the same one again when the
    // collider is wanted back. Forgetting the pairs makes a later touch count as a new one.
    void removeStandalone(ColliderRec& c) {
        if (c.inWorld) {
            world.removeCollisionObject(c.object.get());
            c.inWorld = false;
            forgetPairs(c.id);
        }
    }

    void buildShape(ColliderRec& c, const ColliderGeometry& g) {
        // The old shape must leave every compound and object that refers to it first.
        if (c.body && c.body->compound && c.shape) {
            c.body->compound->removeChildShape(c.shape.get());
            c.body->shapeDirty = true;
        }
        std::unique_ptr<btCollisionShape> shape;
        switch (g.shape) {
        case Shape::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(g.halfExtents));
            float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            // For half extents (1, 0.02, 1) the margin is 0.01 and not 0.04, which would be
            // thicker than the box.
            box->setMargin(std::min(kMargin, smallest * 0.5f));
            shape = std::move(box);
            break;
        }
        case Shape::Sphere:
            shape = std::make_unique<btSphereShape>(g.radius);
            break;
        case Shape::Capsule: {
            // The library wants the distance between the cap centres, not the full height: height
            // 2 and radius 0.5 give 1. A height below the diameter gives 0, a plain sphere.
            float straight = std::max(g.height - 2 * g.radius, 0.0f);
            if (g.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(g.radius, straight);
            } else if (g.axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(g.radius, straight);
            } else {
                shape = std::make_unique<btCapsuleShape>(g.radius, straight);
            }
            break;
        }
        case Shape::Cylinder: {
            // The library takes half extents here, so half the length goes in the component of the
            // cylinder's axis and the radius in the other two.
            float half = g.height * 0.5f;
            std::unique_ptr<btCylinderShape> cyl;
            if (g.axis == 0) {
                cyl = std::make_unique<btCylinderShapeX>(btVector3(half, g.radius, g.radius));
            } else if (g.axis == 2) {
                cyl = std::make_unique<btCylinderShapeZ>(btVector3(g.radius, g.radius, half));
            } else {
                cyl = std::make_unique<btCylinderShape>(btVector3(g.radius, half, g.radius));
            }
            cyl->setMargin(std::min(kMargin, std::min(g.radius, half) * 0.5f));
            shape = std::move(cyl);
            break;
        }
        case Shape::ConvexHull: {
            if (g.points.empty()) {
                runtime.programmerError("Collider on \"" + c.collider->gameObject().name() +
                                        "\": a convex hull needs a mesh; using its box size");
                ColliderDesc box = c.collider->desc();
                box.shape = Shape::Box;
                const Transform& t = c.collider->gameObject().transform();
                // Calls itself once at most, since the copy is a box and the box case does not
                // come back here. The collider's own description stays unchanged.
                buildShape(c, colliderGeometry(box, t.position(), t.rotation(), t.worldScale()));
                return;
            }
            auto hull = std::make_unique<btConvexHullShape>();
            for (Vec3 p : g.points) {
                // The false puts off the update of the bounds, which would otherwise run for each
                // point; recalcLocalAabb does it once after the loop.
                hull->addPoint(toBt(p), false);
            }
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(kHullMargin);
            shape = std::move(hull);
            break;
        }
        }
        shape->setUserPointer(&c);
        if (c.object) {
            // The object gets the new shape before the assignment at the end frees the old one.
            c.object->setCollisionShape(shape.get());
            if (c.inWorld) {
                // Throws away the object's cached pairs along with their collision algorithms,
                // which were chosen for the old shape.
                world.refreshBroadphaseProxy(c.object.get());
            }
        }
        c.shape = std::move(shape);
    }

    // Needs an owning body. Both placements come from the Transforms, so they match each other
    // even while the simulated body is ahead of what is shown. With no rotation, a body at (10, 0,
    // 0) and a shape centred at (12, 0, 1) give (2, 0, 1).
    static btTransform placementInBody(const ColliderRec& c) {
        const Transform& t = c.body->rigidbody->gameObject().transform();
        ColliderGeometry g = colliderGeometry(*c.collider);
        return toBt(t.position(), t.rotation()).inverse() * toBt(g.centre, g.rotation);
    }

    // The tolerance absorbs the rounding of a placement recomputed after its body moved; an exact
    // test would rebuild the compound on nearly every move. The dot product is taken without its
    // sign because q and -q are the same rotation.
    static bool sameTransform(const btTransform& a, const btTransform& b) {
        constexpr float kTolerance = 1e-5f;
        return (a.getOrigin() - b.getOrigin()).length2() < kTolerance * kTolerance &&
               std::fabs(a.getRotation().dot(b.getRotation())) > 1.0f - kTolerance;
    }

    BodyRec* ownerOf(const Collider& c) {
        Rigidbody* rb = c.gameObject().getComponentInParent<Rigidbody>();
        if (!rb) {
            return nullptr;
        }
        auto it = bodyIndex.find(rb);
        // A Rigidbody without a record here counts as no owner, and the collider then stands
        // alone.
        return it == bodyIndex.end() ? nullptr : it->second;
    }

    // Rebuilds a body's compound from the active solid colliders it owns, with fresh placements.
    void rebuildBody(BodyRec& b) {
        b.shapeDirty = false;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.owned.size()));
        b.layers = 0;
        b.collides = 0;
        for (ColliderRec* c : b.owned) {
            // Refreshed for triggers and inactive colliders too: placeStandalone uses it to carry
            // triggers along, and syncCollider compares against it.
            c->inBody = placementInBody(*c);
            if (c->trigger || !c->active) {
                continue;
            }
            compound->addChildShape(c->inBody, c->shape.get());
            b.layers |= layerBit(c->layer());
            b.collides |= collidesMask(c->layer());
        }
        bool wasInWorld = b.inWorld;
        if (wasInWorld) {
            // The world sorts bodies by their flags and caches pairs for their shape when they are
            // added, so the body leaves before these change and is added again at the end. The
            // touching pairs are kept, so a contact still there at the next step raises no second
            // event.
            world.removeRigidBody(b.rb.get());
            b.inWorld = false;
        }
        const RigidbodyDesc& d = b.rigidbody->desc_;
        b.motion = d.isKinematic ? Motion::Kinematic : Motion::Dynamic;
        // With no active solid collider the body gets the shared empty shape. It can still move,
        // but has nothing to touch.
        btCollisionShape* shape =
            compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(compound.get()) : &empty;
        b.rb->setCollisionShape(shape);
        // Frees the previous compound, which the body stopped using one line earlier.
        b.compound = std::move(compound);
        // The body was made with no mass, which marks it static: set every motion flag afresh.
        int flags = b.rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (d.isKinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b.rb->setMassProps(0, btVector3(0, 0, 0));
        } else {
            // A mass of zero would make the library treat the body as static, so a dynamic one has
            // a lower limit.
            float mass = std::max(d.mass, 1e-3f);
            // Used as it stands when there is no shape to compute from. Zero inertia would mean
            // that the body cannot be turned at all.
            btVector3 inertia(mass, mass, mass);
            if (shape != &empty) {
                shape->calculateLocalInertia(mass, inertia);
            }
            b.rb->setMassProps(mass, inertia);
        }
        if (shape == &empty) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        // Must come after setMassProps, which switches the static flag on or off by itself
        // according to the mass.
        b.rb->setCollisionFlags(flags);
        std::uint32_t c = d.constraints;
        // A factor of 0 stops the solver from changing the velocity on that axis, and 1 leaves it
        // free.
        b.rb->setLinearFactor(
            btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
        b.rb->setAngularFactor(
            btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
        // Drag is applied after each step (see applyDrag), so that any value works, not just [0, 1].
        b.rb->setDamping(0, 0);
        b.rb->setFlags(d.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        // setMassProps changes the inertia in the body's own frame; this derives the world-space
        // one from it and the present rotation.
        b.rb->updateInertiaTensor();
        if (wasInWorld) {
            addBodyToWorld(b);
        }
    }

    void addBodyToWorld(BodyRec& b) {
        world.addRigidBody(b.rb.get());
        if (!b.rigidbody->desc_.useGravity) {
            // For a body with the no-gravity flag, adding it leaves its gravity as it was. The
            // value from an earlier time with gravity on has to be cleared by hand.
            b.rb->setGravity(btVector3(0, 0, 0));
        }
        b.inWorld = true;
    }

    // Sync: what code did to the scene goes into the world ------------------------------------------

    void sync() {
        // Goes first because it marks the bodies for a rebuild, which the loop over them below
        // carries out.
        if (filtersDirty) {
            refreshFilters();
        }
        bool structure = structureDirty;
        structureDirty = false;
        // The order of the three loops matters. Colliders settle their owners, shapes and dirty
        // flags first; bodies then take their placement and rebuild from those; triggers come last
        // because they need both the body's final placement and the offset refreshed by the
        // rebuild.
        for (auto& c : colliders) {
            syncCollider(*c, structure);
        }
        for (auto& b : bodies) {
            syncBody(*b);
        }
        for (auto& c : colliders) {
            placeStandalone(*c);
        }
    }

    void syncCollider(ColliderRec& c, bool structure) {
        GameObject& o = c.collider->gameObject();
        std::uint32_t version = o.transform().version();
        bool moved = version != c.seenVersion;
        if (moved || structure) {
            // A body that came or went can change the owner of a collider that did not move, hence
            // the structure flag beside the version.
            BodyRec* owner = ownerOf(*c.collider);
            if (owner != c.body) {
                disown(c);
                c.body = owner;
                if (owner) {
                    owner->owned.push_back(&c);
                    owner->shapeDirty = true;
                }
            }
        }
        if (moved) {
            Vec3 s = o.transform().worldScale();
            if (!c.shape || s != c.seenScale) {
                c.seenScale = s;
                buildShape(c, colliderGeometry(*c.collider));
            }
            // Moving the body moves its colliders' Transforms too; only a move within the body counts.
            if (c.body && !c.body->shapeDirty && !sameTransform(placementInBody(c), c.inBody)) {
                c.body->shapeDirty = true;
            }
        }
        bool active = o.activeInHierarchy();
        if (active != c.active) {
            // Switching an object on or off changes what belongs in the compound, so the owning
            // body has to rebuild.
            c.active = active;
            if (c.body) {
                c.body->shapeDirty = true;
            }
        }
        c.layers = layerBit(c.layer());
        c.collides = collidesMask(c.layer());
        // A collider on a body takes over the body's motion, so that PairFilter sees a trigger
        // riding on a moving body as moving.
        c.motion = c.body ? c.body->motion : Motion::Static;
        // A solid collider with a body lives in that body's compound and needs no object of its
        // own. A trigger does, even on a body, because it must not push.
        bool standalone = !c.body || c.trigger;
        bool wanted = standalone && c.active;
        if (wanted && !c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setUserPointer(static_cast<Entry*>(&c));
        }
        if (c.object) {
            int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            // A body's trigger is moved by placeStandalone at each step, so it is marked
            // kinematic; one without a body stays static until code moves it.
            flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            // Compared first because the refresh below discards the object's cached pairs, which
            // should not happen at each sync.
            if (c.object->getCollisionFlags() != flags) {
                c.object->setCollisionFlags(flags);
                if (c.inWorld) {
                    world.refreshBroadphaseProxy(c.object.get());
                }
            }
        }
        if (wanted != c.inWorld) {
            if (wanted) {
                world.addCollisionObject(c.object.get());
                c.inWorld = true;
                // While the object was out of the world, its Transform may have changed and its
                // version been noted without the placement being written. Entering therefore
                // counts as a move.
                moved = true;
            } else {
                removeStandalone(c);
            }
        }
        // Colliders on a body are left to placeStandalone, which runs after the bodies have been
        // placed.
        if (moved && !c.body && c.inWorld) {
            ColliderGeometry g = colliderGeometry(*c.collider);
            c.object->setWorldTransform(toBt(g.centre, g.rotation));
            // Queries run between steps, so the bounds they search by must be brought up to date
            // here and not at the next step.
            world.updateSingleAabb(c.object.get());
        }
        c.seenVersion = version;
    }

    // Triggers of a body ride along with it.
    void placeStandalone(ColliderRec& c) {
        // A body's solid colliders have no object in the world, so this test passes for its
        // triggers alone.
        if (c.body && c.inWorld) {
            // Follows the simulated placement of the body, not the interpolated one that its
            // Transform shows.
            c.object->setWorldTransform(c.body->rb->getWorldTransform() * c.inBody);
            world.updateSingleAabb(c.object.get());
        }
    }

    void syncBody(BodyRec& b) {
        Rigidbody& body = *b.rigidbody;
        const Transform& t = body.gameObject().transform();
        std::uint32_t version = t.version();
        // writeBack notes the version after its own writes, so a difference here means that
        // something else moved the Transform.
        if (version != b.seenVersion) {
            // Code moved the body (or an ancestor). Only what it changed is taken: the Transform shows
            // an interpolated placement, and a ship that code merely turns must keep its true position.
            Vec3 p = t.position();
            Quat q = t.rotation();
            // A new body has nothing to keep, and a kinematic one is placed by code alone, so both
            // take the whole Transform.
            bool first = b.seenVersion == kNoVersion || body.isKinematic();
            btTransform& w = b.rb->getWorldTransform();
            // Suppose the true x is 10 and the Transform shows an interpolated 9.9. If code only
            // turns the object, p still equals shownPos and the body stays at 10; taking p would
            // pull it back by 0.1.
            if (first || p != b.shownPos) {
                w.setOrigin(toBt(p));
                // Both ends of the interpolation are set, so that the body jumps to the new place
                // and does not glide there from the old one.
                b.prevPos = b.currPos = p;
                b.lockedPos = p;
            }
            if (first || q != b.shownRot) {
                w.setRotation(toBt(q));
                b.prevRot = b.currRot = q;
            }
            // For a kinematic body the library derives a velocity from the gap between this
            // transform and the world one. Setting them equal makes the placement a jump without
            // velocity.
            b.rb->setInterpolationWorldTransform(w);
            b.shownPos = p;
            b.shownRot = q;
            b.seenVersion = version;
        }
        // Runs after the placement, because the rebuild computes the world inertia from the body's
        // rotation.
        if (b.shapeDirty) {
            rebuildBody(b);
        }
        bool active = body.gameObject().activeInHierarchy();
        // rebuildBody keeps the body in or out of the world as it was; entering and leaving for
        // the active state happens here.
        if (active != b.inWorld) {
            if (active) {
                addBodyToWorld(b);
            } else {
                world.removeRigidBody(b.rb.get());
                b.inWorld = false;
                // When the body comes back, whatever it touches raises an event again.
                forgetPairs(b.id);
            }
        }
        if (b.inWorld) {
            world.updateSingleAabb(b.rb.get());
        }
        // Velocities set by code are kept on the component until here, then written once with the
        // frozen axes cleared. Without the flag, each sync would write the old value over what the
        // solver worked out.
        if (body.velocityDirty_) {
            body.velocityDirty_ = false;
            b.rb->setLinearVelocity(toBt(lockedLinear(b, body.velocity_)));
        }
        if (body.angularDirty_) {
            body.angularDirty_ = false;
            b.rb->setAngularVelocity(toBt(lockedAngular(b, body.angularVelocity_)));
        }
    }

    // With Y frozen, (3, 2, 1) becomes (3, 0, 1), so code cannot push a body along a locked axis.
    static Vec3 lockedLinear(const BodyRec& b, Vec3 v) {
        std::uint32_t c = b.rigidbody->constraints();
        return {c & FreezePositionX ? 0 : v.x, c & FreezePositionY ? 0 : v.y, c & FreezePositionZ ? 0 : v.z};
    }
    static Vec3 lockedAngular(const BodyRec& b, Vec3 w) {
        std::uint32_t c = b.rigidbody->constraints();
        return {c & FreezeRotationX ? 0 : w.x, c & FreezeRotationY ? 0 : w.y, c & FreezeRotationZ ? 0 : w.z};
    }

    void refreshFilters() {
        filtersDirty = false;
        for (auto& b : bodies) {
            // The rebuild recomputes the body's masks and adds it to the world again, which makes
            // the library ask PairFilter anew.
            b->shapeDirty = true;
        }
        for (auto& c : colliders) {
            if (c->inWorld) {
                c->layers = layerBit(c->layer());
                c->collides = collidesMask(c->layer());
                // Pairs are filtered when they form. Refreshing drops the existing ones so that
                // they are tested against the changed masks.
                world.refreshBroadphaseProxy(c->object.get());
            }
        }
    }

    // Stepping --------------------------------------------------------------------------------------

    void advance(float gameSeconds) {
        // Runs even when no time passes, so changes made by code still reach the world while the
        // game stands still.
        sync();
        if (gameSeconds <= 0) {
            return;
        }
        // The world runs ahead of game time by less than one step; the Transforms show the placement at
        // game time, interpolated between the last two steps.
        ahead -= gameSeconds;
        // As an example, take a step of 0.02, a lead of 0.005 and a frame of 0.03: the lead falls
        // to -0.025, and two steps bring it to 0.015. The blend is then 1 - 0.015 / 0.02 = 0.25, a
        // quarter of the way from the previous step to the last.
        int steps = 0;
        // The slack keeps a rounding error just below zero from costing a whole extra step.
        while (ahead < -kTimeSlack && steps < kMaxStepsPerFrame) {
            fixedStep();
            ahead += kFixedStep;
            ++steps;
        }
        if (ahead < -kTimeSlack) {
            // A hitch longer than the steps allowed: the rest of the time is dropped.
            ahead = 0;
        }
        // Within the slack the lead may be slightly negative, which would give a blend above 1
        // without the clamp.
        alpha = std::clamp(1.0f - static_cast<float>(ahead) / kFixedStep, 0.0f, 1.0f);
        writeBack();
    }

    void fixedStep() {
        for (auto& b : bodies) {
            b->prevPos = b->currPos;
            b->prevRot = b->currRot;
        }
        world.stepSimulation(kFixedStep, 0, kFixedStep);
        for (auto& b : bodies) {
            if (!b->inWorld || b->motion != Motion::Dynamic) {
                continue;
            }
            btRigidBody& rb = *b->rb;
            applyDrag(*b);
            enforceLocks(*b);
            b->currPos = fromBt(rb.getWorldTransform().getOrigin());
            b->currRot = fromBt(rb.getWorldTransform().getRotation());
            b->rigidbody->travel_ = (b->currPos - b->prevPos) * (1.0f / kFixedStep);
        }
        for (auto& c : colliders) {
            placeStandalone(*c);
        }
        collectContacts();
    }

    static void applyDrag(BodyRec& b) {
        const RigidbodyDesc& d = b.rigidbody->desc_;
        if (d.drag > 0) {
            // Dividing keeps the factor between 0 and 1 however large the drag is. A drag times
            // step of 1 halves the speed and 4 leaves a fifth; subtracting instead could turn it
            // round.
            b.rb->setLinearVelocity(b.rb->getLinearVelocity() * (1.0f / (1.0f + d.drag * kFixedStep)));
        }
        if (d.angularDrag > 0) {
            b.rb->setAngularVelocity(b.rb->getAngularVelocity() *
                                     (1.0f / (1.0f + d.angularDrag * kFixedStep)));
        }
    }

    // The solver honours the linear and angular factors; the position is pinned as well, so that
    // penetration recovery cannot lift a ship off the sea.
    static void enforceLocks(BodyRec& b) {
        std::uint32_t c = b.rigidbody->constraints();
        if ((c & (FreezePositionX | FreezePositionY | FreezePositionZ)) == 0) {
            return;
        }
        btTransform& w = b.rb->getWorldTransform();
        btVector3 p = w.getOrigin();
        btVector3 v = b.rb->getLinearVelocity();
        if (c & FreezePositionX) {
            p.setX(b.lockedPos.x);
            v.setX(0);
        }
        if (c & FreezePositionY) {
            p.setY(b.lockedPos.y);
            v.setY(0);
        }
        if (c & FreezePositionZ) {
            p.setZ(b.lockedPos.z);
            // The speed is cleared with the position, or the body would drift off the lock again
            // in the next step.
            v.setZ(0);
        }
        w.setOrigin(p);
        b.rb->setLinearVelocity(v);
    }

    void writeBack() {
        for (auto& b : bodies) {
            // Kinematic and inactive bodies are skipped, as their Transforms belong to code.
            if (!b->inWorld || b->motion != Motion::Dynamic) {
                continue;
            }
            Rigidbody& body = *b->rigidbody;
            Transform& t = body.gameObject().transform();
            t.setRotation(slerp(b->prevRot, b->currRot, alpha));
            t.setPosition(lerp(b->prevPos, b->currPos, alpha));
            // Read back from the Transform and not taken from the blend, because syncBody compares
            // exactly and storing under a parent may round the value.
            b->shownPos = t.position();
            b->shownRot = t.rotation();
            b->seenVersion = t.version();
            // The body's colliders moved with it; they need no new placement.
            for (ColliderRec* c : b->owned) {
                c->seenVersion = c->collider->gameObject().transform().version();
            }
            // A velocity that code has set and sync has not yet taken must not be overwritten by
            // the simulated one.
            if (!body.velocityDirty_) {
                body.velocity_ = fromBt(b->rb->getLinearVelocity());
            }
            if (!body.angularDirty_) {
                body.angularVelocity_ = fromBt(b->rb->getAngularVelocity());
            }
        }
    }

    // Contacts --------------------------------------------------------------------------------------

    void collectContacts() {
        touchingNow.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // The library keeps a manifold while the bounds of two objects overlap, so it may hold
            // no points at all.
            int points = m->getNumContacts();
            if (points == 0) {
                continue;
            }
            Entry* a = entryOf(m->getBody0());
            Entry* b = entryOf(m->getBody1());
            if (!a || !b) {
                continue;
            }
            // Distances are negative where the shapes overlap, so the smallest one tells whether
            // the pair really touches.
            float nearest = m->getContactPoint(0).getDistance();
            for (int p = 1; p < points; ++p) {
                nearest = std::min(nearest, m->getContactPoint(p).getDistance());
            }
            std::uint64_t key = pairKey(a->id, b->id);
            bool before = touching.contains(key);
            // A pair enters when it first really touches and stays in touch while the library keeps
            // any point for it, so that a resting contact does not flicker in and out.
            if ((before || nearest <= kTouchDistance) && touchingNow.insert(key).second && !before) {
                // Two bodies with several shapes can have several manifolds under one key. The
                // insert succeeds for the first alone, so the pair raises its event once.
                emit(*a, *b);
            }
        }
        // Pairs not found in this step drop out here, so parting and touching again counts as a
        // new contact.
        std::swap(touching, touchingNow);
    }

    // A collider without a body receives nothing; null tells emit to skip that side.
    static GameObject* receiverOf(const Entry& e) {
        return e.body ? &e.body->rigidbody->gameObject() : nullptr;
    }
    static GameObject& ownObjectOf(const Entry& e) {
        return e.kind == Entry::Kind::Body ? static_cast<const BodyRec&>(e).rigidbody->gameObject()
                                           : static_cast<const ColliderRec&>(e).collider->gameObject();
    }
    static GameObject& reportedObjectOf(const Entry& e) {
        return e.body ? e.body->rigidbody->gameObject() : ownObjectOf(e);
    }

    void emit(const Entry& a, const Entry& b) {
        bool trigger = a.trigger || b.trigger;
        // Runs once for each side. When a ship's body enters a trigger that has no body, one event
        // results: the ship receives it and sees the trigger's object. Two bodies that touch each
        // receive one.
        auto tell = [&](const Entry& self, const Entry& other) {
            GameObject* receiver = receiverOf(self);
            if (!receiver) {
                return;
            }
            // A trigger is reported as its own object; anything else as its body's object.
            GameObject& seen = other.trigger ? ownObjectOf(other) : reportedObjectOf(other);
            // Queued and not called here, since this runs between steps, while the loops over
            // bodies and colliders must not change.
            events.push_back({Ref<GameObject>(receiver), Ref<GameObject>(&seen), trigger});
        };
        tell(a, b);
        tell(b, a);
    }

    void forgetPairs(std::uint32_t id) {
        auto involves = [id](std::uint64_t key) {
            // An id may sit in either half of the key, depending on which of the two was smaller.
            return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
        };
        std::erase_if(touching, involves);
        std::erase_if(touchingNow, involves);
    }

    void deliver() {
        if (events.empty()) {
            return;
        }
        std::vector<ContactEvent> due;
        // Hooks may clear the world or cause new events while this loop runs. Those change the
        // member, not the list being walked; events added meanwhile wait for the next call.
        due.swap(events);
        std::vector<Ref<Component>> targets;
        for (const ContactEvent& e : due) {
            GameObject* receiver = e.receiver.get();
            if (!receiver || !e.other || !receiver->activeInHierarchy()) {
                continue;
            }
            // A hook may add or remove components, destroy objects or load a scene: walk a snapshot
            // of Refs and look each one up again.
            targets.clear();
            for (const auto& c : receiver->components()) {
                targets.emplace_back(c.get());
            }
            for (const Ref<Component>& ref : targets) {
                Component* c = ref.get();
                // Looked up anew for each component, because the hook before it may have destroyed
                // either object.
                GameObject* other = e.other.get();
                if (!c || !other) {
                    continue;
                }
                if (e.trigger) {
                    c->onTriggerEnter(*other);
                } else {
                    c->onCollisionEnter(*other);
                }
            }
        }
    }

    // Queries ---------------------------------------------------------------------------------------

    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
        // The collider of the closest hit so far; stays null when nothing accepted was hit.
        ColliderRec* hitCollider = nullptr;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Entry* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            // Rejects triggers and whatever has no layer besides the sea. A body that mixes the
            // sea with other layers passes here, and addSingleResult then judges the child that
            // was hit.
            return e && !e->trigger && (e->layers & ~layerBit(Layer::Sea)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Entry* e = entryOf(r.m_collisionObject);
            ColliderRec* hit = nullptr;
            if (e && e->kind == Entry::Kind::Collider) {
                hit = static_cast<ColliderRec*>(e);
            } else if (e && r.m_localShapeInfo) {
                auto& body = static_cast<BodyRec&>(*e);
                // For a compound the library passes the index of the child shape in this field.
                int child = r.m_localShapeInfo->m_triangleIndex;
                if (body.compound && child >= 0 && child < body.compound->getNumChildShapes()) {
                    hit = colliderOfShape(body.compound->getChildShape(child));
                }
            }
            if (!hit || hit->trigger || hit->layer() == Layer::Sea) {
                // Returning the present fraction leaves the ray's length as it was, so things
                // behind the ignored shape can still be hit.
                return m_closestHitFraction;
            }
            // The library reports a hit only if it is nearer than the last one accepted, so the
            // last one stored is the closest.
            hitCollider = hit;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };

    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<ColliderRec*> found;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Takes whatever has a record, including triggers and the sea, unlike the ray.
            return entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)) != nullptr;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // The library also reports points where the shapes are still a little apart; these do
            // not count as overlap.
            if (cp.getDistance() > 0) {
                return 0;
            }
            // The probe may come as either of the two, depending on the shapes involved, so the
            // other is found by comparison.
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
            ColliderRec* rec = colliderOfShape(other->getCollisionShape());
            // One collider can yield several contact points but is listed once.
            if (rec && std::find(found.begin(), found.end(), rec) == found.end()) {
                found.push_back(rec);
            }
            return 0;
        }
    };

    static constexpr double kTimeSlack = 1e-6;

    // Pools for the contact manifolds and collision algorithms of a few hundred touching pairs, not
    // Bullet's default of 4096 each (4.4 MiB held from start-up); pairs beyond them come from the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    Runtime& runtime;
    // The declaration order from here to the world matters: the world is handed pointers to the
    // four members before it, so they must be built earlier and destroyed later.
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Shared by all bodies without a solid collider, so it has to outlive them.
    btEmptyShape empty;
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    // The raw pointers in both maps stay valid while the vectors grow, because each record has its
    // own allocation.
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
    LayerMatrix matrix{};
    bool structureDirty = false;
    bool filtersDirty = false;
    std::uint32_t nextId = 1;

    // How far the world runs ahead of game time (seconds), and the blend shown between the last steps.
    double ahead = 0;
    float alpha = 1;

    // Keys from pairKey: the pairs in contact after the last step, and the set being filled during
    // the present one.
    std::unordered_set<std::uint64_t> touching, touchingNow;
    std::vector<ContactEvent> events;
};

Physics::Physics(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
}

Physics::~Physics() = default;

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
    Vec3 dir = direction.normalized();
    // Written as a negation so that a distance that is not a number is refused too. The hit is
    // left untouched when the result is false.
    if (dir.lengthSquared() == 0 || !(maxDistance > 0)) {
        return false;
    }
    // Takes in whatever code moved since the last step, so the ray meets the scene as it stands
    // now.
    impl_->sync();
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * maxDistance);
    Impl::RayCallback cb(from, to);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) {
        return false;
    }
    ColliderRec& rec = *cb.hitCollider;
    hit.collider = rec.collider;
    // Reports the object of the owning body where there is one, while hit.collider still names the
    // exact part.
    hit.object = rec.body ? &rec.body->rigidbody->gameObject() : &rec.collider->gameObject();
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld);
    // The fraction runs along the whole ray and the direction has length 1: a fraction of 0.25
    // over 40 units is a distance of 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 centre, float radius) {
    impl_->sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives for this call alone and is not added to the world.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    Impl::OverlapCallback cb;
    cb.probe = &probe;
    impl_->world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderRec* rec : cb.found) {
        out.push_back(rec->collider);
    }
    return out;
}

void Physics::setLayersCollide(Layer a, Layer b, bool collide) {
    if (a == Layer::Sea || b == Layer::Sea) {
        // The sea collides with nothing, whatever is asked.
        collide = false;
    }
    // Both directions are written because PairFilter and childPairAllowed each look at just one.
    impl_->matrix[static_cast<int>(a)][static_cast<int>(b)] = collide;
    impl_->matrix[static_cast<int>(b)][static_cast<int>(a)] = collide;
    // Existing pairs follow at the next sync, while layersCollide gives the new answer at once.
    impl_->filtersDirty = true;
}

bool Physics::layersCollide(Layer a, Layer b) const {
    return impl_->collide(a, b);
}

void Physics::step(float gameSeconds) {
    impl_->advance(gameSeconds);
}

void Physics::deliverContacts() {
    impl_->deliver();
}

void Physics::clear() {
    impl_->clearAll();
}

float Physics::interpolation() const {
    return impl_->alpha;
}

// Stores the value and marks it; the body in the world receives it at the next sync. The component
// may thus be given a velocity before its body has entered the world.
void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    angularDirty_ = true;
}

// The record keeps a plain pointer to this component, so onDetach has to run before the component
// is destroyed.
void Rigidbody::onAttach() {
    physics().impl_->addBody(*this);
}

void Rigidbody::onDetach() {
    physics().impl_->removeBody(*this);
}

void Collider::onAttach() {
    physics().impl_->addCollider(*this);
}

void Collider::onDetach() {
    physics().impl_->removeCollider(*this);
}

GameObject& Collider::reportedObject() const {
    // Searches the parents directly and does not read the record, so the answer holds before the
    // first sync as well.
    if (auto* body = gameObject().getComponentInParent<Rigidbody>()) {
        return body->gameObject();
    }
    return gameObject();
}

} // namespace sw
