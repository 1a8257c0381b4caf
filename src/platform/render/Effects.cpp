/*
 * Advances particles and animation flags frame by frame. Starting a particle system releases a
 * burst, then each running frame adds particles at a rate until the duration ends, moves them and
 * drops the expired ones; starting and stopping also reach the systems on child objects. An
 * animator keeps the time since each flag last changed and passes itself to a motion callback that
 * can read it.
 */
#include "platform/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sw {

// ParticleSystem -------------------------------------------------------------------------------------

void ParticleSystem::play() {
    emitting_ = true;
    emitted_ = 0;
    playTime_ = 0;
    ++plays_;
    spawn(desc_.burst);
    for (GameObject* child : gameObject().transform().children()) {
        if (auto* p = child->getComponent<ParticleSystem>()) {
            p->play();
        }
    }
}

void ParticleSystem::stop() {
    // Only emission ends; particles already out live on until their lifetime is over.
    emitting_ = false;
    for (GameObject* child : gameObject().transform().children()) {
        if (auto* p = child->getComponent<ParticleSystem>()) {
            p->stop();
        }
    }
}

void ParticleSystem::onStart() {
    if (desc_.playOnStart) {
        play();
    }
}

void ParticleSystem::spawn(int count) {
    Vec3 origin = transform().position();
    Quat rot = transform().rotation();
    // Created once and kept, so a later play continues the random sequence rather than repeating
    // it.
    if (desc_.ownSeed != 0 && !own_) {
        own_.emplace(desc_.ownSeed);
    }
    Random& rng = own_ ? *own_ : random();
    for (int i = 0; i < count; ++i) {
        // A direction inside a cone of half-angle `spread` about the forward axis.
        float yaw = rng.range(-desc_.spread, desc_.spread);
        float pitch = rng.range(-desc_.spread, desc_.spread);
        Vec3 dir = rot * (Quat::euler(pitch, yaw, 0) * Vec3::forward());
        float speed = desc_.speed * rng.range(0.6f, 1.0f);
        particles_.push_back({origin, dir * speed, 0, desc_.lifetime * rng.range(0.7f, 1.0f)});
    }
}

void ParticleSystem::onFrame() {
    float dt = time().deltaTime();
    if (dt <= 0) {
        return;
    }
    if (emitting_) {
        playTime_ += dt;
        if (desc_.duration > 0 && playTime_ >= desc_.duration) {
            emitting_ = false;
        } else if (desc_.rate > 0) {
            emitted_ += desc_.rate * dt;
            // The fraction is carried over, or low rates would never emit: rate 10 with dt 0.25
            // gives 2.5, so 2 spawn and 0.5 stays; the next frame reaches 3.0 and spawns 3.
            int whole = static_cast<int>(emitted_);
            emitted_ -= static_cast<float>(whole);
            spawn(whole);
        }
    }
    // Particles spawned this frame are moved by the full dt too.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += desc_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Animator -------------------------------------------------------------------------------------------

void Animator::setBool(std::string_view name, bool value) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        params_.emplace(std::string(name), value);
        since_[std::string(name)] = 0;
        return;
    }
    // Setting the same value again leaves the timer running, so callers may set a flag every
    // frame.
    if (it->second != value) {
        it->second = value;
        since_[std::string(name)] = 0;
    }
}

bool Animator::getBool(std::string_view name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

float Animator::timeInState(std::string_view name) const {
    auto it = since_.find(name);
    return it == since_.end() ? 0 : it->second;
}

void Animator::onFrame() {
    float dt = time().deltaTime();
    for (auto& [name, t] : since_) {
        t += dt;
    }
    // Taken before the first motion call, which may move the transform.
    if (!restTaken) {
        restPosition = transform().localPosition();
        restRotation = transform().localRotation();
        restTaken = true;
    }
    if (motion_) {
        motion_(*this, transform(), dt);
    }
}

} // namespace sw
