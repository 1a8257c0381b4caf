// Placeholder physics until the Bullet world lands: bodies move by their velocity, nothing collides.
#include "platform/Physics.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace sw {

struct Physics::Impl {
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    bool matrix[static_cast<int>(Layer::Count)][static_cast<int>(Layer::Count)];
};

Physics::Physics(Runtime&) : impl_(std::make_unique<Impl>()) {
    for (int a = 0; a < static_cast<int>(Layer::Count); ++a) {
        for (int b = 0; b < static_cast<int>(Layer::Count); ++b) {
            impl_->matrix[a][b] = a != static_cast<int>(Layer::Sea) && b != static_cast<int>(Layer::Sea);
        }
    }
}

Physics::~Physics() = default;

bool Physics::raycast(Vec3, Vec3, float, RaycastHit&) { return false; }

std::vector<Collider*> Physics::overlapSphere(Vec3, float) { return {}; }

void Physics::setLayersCollide(Layer a, Layer b, bool collide) {
    impl_->matrix[static_cast<int>(a)][static_cast<int>(b)] = collide;
    impl_->matrix[static_cast<int>(b)][static_cast<int>(a)] = collide;
}

bool Physics::layersCollide(Layer a, Layer b) const {
    return impl_->matrix[static_cast<int>(a)][static_cast<int>(b)];
}

void Physics::step(float dt) {
    if (dt <= 0) {
        return;
    }
    for (Rigidbody* b : impl_->bodies) {
        if (b->isKinematic() || !b->gameObject().activeInHierarchy()) {
            continue;
        }
        Vec3 v = b->velocity();
        if (b->constraints() & FreezePositionY) {
            v.y = 0;
        }
        b->transform().setPosition(b->transform().position() + v * dt);
    }
}

void Physics::deliverContacts() {}

void Physics::clear() {
    impl_->bodies.clear();
    impl_->colliders.clear();
}

float Physics::interpolation() const { return 0; }

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    angularDirty_ = true;
}

void Rigidbody::onAttach() { physics().impl().bodies.push_back(this); }

void Rigidbody::onDetach() { std::erase(physics().impl().bodies, this); }

void Collider::onAttach() { physics().impl().colliders.push_back(this); }

void Collider::onDetach() { std::erase(physics().impl().colliders, this); }

GameObject& Collider::reportedObject() const {
    if (auto* body = gameObject().getComponentInParent<Rigidbody>()) {
        return body->gameObject();
    }
    return gameObject();
}

} // namespace sw
