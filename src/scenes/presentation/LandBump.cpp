/*
 * Measures the ship's level speed each frame and, on contact with an object tagged as land, turns
 * that speed into one strength that drives the sound's volume and the camera's shake. The spray
 * objects and the sound are made once at the start and replayed for each bump, with the spray
 * moved to the hull's rim first. Contacts that come too soon or too slowly leave the state
 * untouched.
 */
#include "scenes/presentation/LandBump.h"

#include <algorithm>
#include <cmath>

#include "core/Names.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/art/Sounds.h"
#include "scenes/presentation/FollowCamera.h"

namespace sw {

void LandBump::onStart() {
    // In the world, not on the ship: the spray stays where it was thrown.
    GameObject& spray = gameObject().scene().createObject("LandSpray");
    spray.addComponent<ParticleSystem>(ParticleDesc{.burst = 36,
                                                    .lifetime = 1.0f,
                                                    .speed = 6,
                                                    .spread = 55,
                                                    .startSize = 0.42f,
                                                    .endSize = 0.18f,
                                                    .startColor = Color::rgb8(250, 253, 255, 240),
                                                    .endColor = Color::rgb8(225, 240, 248, 0),
                                                    .gravity = {0, -10, 0},
                                                    .ownSeed = 0xb0a7});
    // Weak gravity lets the foam hang where the drops fall back, swelling from 0.6 to 1.7 while it
    // fades out.
    spray.createChild("Foam").addComponent<ParticleSystem>(
        ParticleDesc{.burst = 18,
                     .lifetime = 1.2f,
                     .speed = 2.6f,
                     .spread = 85,
                     .startSize = 0.6f,
                     .endSize = 1.7f,
                     .startColor = Color::rgb8(240, 248, 250, 200),
                     .endColor = Color::rgb8(225, 240, 248, 0),
                     .gravity = {0, -1, 0},
                     .ownSeed = 0xb0a8});
    spray.createChild("Sand").addComponent<ParticleSystem>(
        ParticleDesc{.burst = 10,
                     .lifetime = 0.9f,
                     .speed = 2.6f,
                     .spread = 60,
                     .startSize = 0.4f,
                     .endSize = 1.1f,
                     .startColor = Color::rgb8(230, 208, 156, 200),
                     .endColor = Color::rgb8(230, 208, 156, 0),
                     .gravity = {0, -2, 0},
                     .ownSeed = 0xb0a9});
    spray_ = &spray;
    sound_ = &gameObject().createChild("Bump").addComponent<AudioSource>(art::landBump(), false, 0.7f);
    // Without this the first frame would measure a leap from the origin as speed.
    lastAt_ = transform().position();
}

void LandBump::onFrame() {
    float dt = time().deltaTime();
    Vec3 at = transform().position();
    // With time stopped there is nothing to divide by, so the last measured speed stands.
    if (dt > 0) {
        Vec3 moved = at - lastAt_;
        moved.y = 0;
        speed_ = moved.length() / dt;
        sinceBump_ += dt;
    }
    lastAt_ = at;
}

void LandBump::onCollisionEnter(GameObject& other) {
    // A rejected contact does not restart the quiet time; only a bump that plays does.
    if (!other.compareTag(names::kLand) || sinceBump_ < quietSeconds || speed_ < softestSpeed) {
        return;
    }
    sinceBump_ = 0;
    ++bumps_;
    // Needs fullSpeed above softestSpeed. At speed 2.3 the share is 1.7 / 3.4 = 0.5, and the floor
    // of 0.35 lifts it to 0.675, so even the softest bump is felt.
    float strength = std::clamp((speed_ - softestSpeed) / (fullSpeed - softestSpeed), 0.0f, 1.0f);
    strength = 0.35f + 0.65f * strength;
    lastStrength_ = strength;

    // Where the hull meets the shore: the rim of the hull towards what it ran into.
    Vec3 toward = other.transform().position() - transform().position();
    toward.y = 0;
    // Undoes the ship's rotation, so x runs across the hull and z along it, matching halfHull. The
    // direction is to the other object's origin, not to a contact point.
    Vec3 local = transform().rotation().conjugate() * toward;
    Vec2 d{local.x, local.z};
    Vec3 rim = transform().position();
    if (d.length() > 1e-4f) {
        d = d * (1 / d.length());
        // Distance from the middle to an ellipse with halfHull as its half axes: 0.55 straight
        // abeam, 1.2 dead ahead, about 0.71 on the diagonal. If the two origins coincide this is
        // skipped and the rim stays at the ship's middle.
        float k =
            1 / std::sqrt((d.x * d.x) / (halfHull.x * halfHull.x) + (d.y * d.y) / (halfHull.y * halfHull.y));
        rim = transform().position() + transform().rotation() * Vec3{d.x * k, 0, d.y * k};
    }
    if (GameObject* spray = spray_.get()) {
        spray->transform().setPosition({rim.x, 0.15f, rim.z});
        // Up and back from the shore.
        Vec3 away = transform().position() - rim;
        away.y = 0;
        Vec3 up = Vec3::up() * 1.6f + (away.lengthSquared() > 1e-6f ? away.normalized() : Vec3{});
        // Forward serves as the reference axis because the direction can be straight up, when the
        // rim is the ship's middle, and would then be parallel to world up.
        spray->transform().setRotation(lookRotation(up.normalized(), Vec3::forward()));
        if (auto* fx = spray->getComponent<ParticleSystem>()) {
            fx->play();
        }
    }
    if (AudioSource* s = sound_.get()) {
        s->setVolume(0.7f * (0.45f + 0.55f * strength));
        s->play();
    }
    if (FollowCamera* camera = follow.get()) {
        camera->shake(strength);
    }
}

} // namespace sw
