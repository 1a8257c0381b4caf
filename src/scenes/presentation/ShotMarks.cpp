/*
 * Turns cannon shots into effects where they land. A shot is noticed when a gun's sound has played
 * more often than at the last frame; its ray is cast at once, and the landing waits in a queue for
 * as long as the ball would fly. When the wait is over, place() moves the next effect of that kind
 * from a fixed pool there and plays it. Within onFrame() the order matters: shots are compared
 * first, the queue runs next, and the ship's aim is saved last for the following frame.
 */
#include "scenes/presentation/ShotMarks.h"

#include <algorithm>
#include <cmath>

#include "chart/Map.h"
#include "core/Names.h"
#include "enemies/EnemyCombat.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/art/Sounds.h"
#include "ship/Player.h"

namespace sw {

namespace {

// Just over the crests, so a splash rises out of the waves rather than under them.
constexpr float kWaterLine = 0.1f;

// Expects a unit vector, since the test reads y alone: 0.95 is about 72 degrees from level. Water
// marks face straight up and so take the forward axis as their up; with the usual up the two would
// be parallel and leave the turn about that line undefined.
Quat facingTo(Vec3 direction) {
    // Straight up or down has no heading of its own: any will do.
    Vec3 up = std::fabs(direction.y) > 0.95f ? Vec3::forward() : Vec3::up();
    return lookRotation(direction, up);
}

// Extra layers sit on children of the mark, so they follow when place() moves and turns it.
ParticleSystem& burst(GameObject& parent, const char* name, ParticleDesc desc) {
    GameObject& o = parent.createChild(name);
    return o.addComponent<ParticleSystem>(desc);
}

// A column of spray thrown up, a ring of foam spreading on the water and a drift of mist.
void buildSplash(GameObject& root, std::uint64_t seed) {
    root.addComponent<ParticleSystem>(ParticleDesc{.burst = 34,
                                                   .lifetime = 1.1f,
                                                   .speed = 8,
                                                   .spread = 14,
                                                   .startSize = 0.45f,
                                                   .endSize = 0.2f,
                                                   .startColor = Color::rgb8(250, 253, 255, 245),
                                                   .endColor = Color::rgb8(220, 240, 250, 0),
                                                   .gravity = {0, -11, 0},
                                                   .ownSeed = seed});
    burst(root, "Foam",
          {.burst = 18,
           .lifetime = 1.3f,
           .speed = 2.4f,
           .spread = 88,
           .startSize = 0.6f,
           .endSize = 1.8f,
           .startColor = Color::rgb8(245, 250, 252, 210),
           .endColor = Color::rgb8(210, 235, 245, 0),
           .gravity = {0, -1.5f, 0},
           .ownSeed = seed + 1});
    burst(root, "Mist",
          {.burst = 8,
           .lifetime = 1.6f,
           .speed = 2.2f,
           .spread = 30,
           .startSize = 0.9f,
           .endSize = 2.6f,
           .startColor = Color::rgb8(235, 245, 250, 120),
           .endColor = Color::rgb8(235, 245, 250, 0),
           .ownSeed = seed + 2});
    root.addComponent<AudioSource>(art::splash(), false, 0.75f).setSpatialBlend(1);
}

// A flash, splinters of wood and a puff of smoke, thrown back out of the hull.
void buildHullHit(GameObject& root, std::uint64_t seed) {
    root.addComponent<ParticleSystem>(ParticleDesc{.burst = 26,
                                                   .lifetime = 0.32f,
                                                   .speed = 7,
                                                   .spread = 70,
                                                   .startSize = 0.9f,
                                                   .endSize = 0.1f,
                                                   .startColor = Color::rgb8(255, 236, 150),
                                                   .endColor = Color::rgb8(255, 120, 40, 0),
                                                   .additive = true,
                                                   .ownSeed = seed});
    burst(root, "Splinters",
          {.burst = 18,
           .lifetime = 1.0f,
           .speed = 5.5f,
           .spread = 60,
           .startSize = 0.24f,
           .endSize = 0.18f,
           .startColor = Color::rgb8(120, 78, 44),
           .endColor = Color::rgb8(96, 62, 36, 0),
           .gravity = {0, -10, 0},
           .ownSeed = seed + 1});
    burst(root, "Smoke",
          {.burst = 10,
           .lifetime = 1.5f,
           .speed = 1.4f,
           .spread = 50,
           .startSize = 0.6f,
           .endSize = 2.2f,
           .startColor = Color::rgb8(70, 66, 62, 200),
           .endColor = Color::rgb8(120, 116, 110, 0),
           .gravity = {0, 0.6f, 0},
           .ownSeed = seed + 2});
    // This is the sound place() holds back when the hull struck is the player's own; the sparks
    // and splinters still show.
    root.addComponent<AudioSource>(art::hullHit(), false, 0.7f).setSpatialBlend(1);
}

// A puff of sand and grit.
void buildLandHit(GameObject& root, std::uint64_t seed) {
    root.addComponent<ParticleSystem>(ParticleDesc{.burst = 14,
                                                   .lifetime = 0.9f,
                                                   .speed = 2.4f,
                                                   .spread = 55,
                                                   .startSize = 0.4f,
                                                   .endSize = 1.2f,
                                                   .startColor = Color::rgb8(236, 214, 160, 230),
                                                   .endColor = Color::rgb8(220, 200, 150, 0),
                                                   .gravity = {0, -1.2f, 0},
                                                   .ownSeed = seed});
    burst(root, "Grit",
          {.burst = 10,
           .lifetime = 0.7f,
           .speed = 4,
           .spread = 45,
           .startSize = 0.12f,
           .endSize = 0.1f,
           .startColor = Color::rgb8(150, 128, 92),
           .endColor = Color::rgb8(150, 128, 92, 0),
           .gravity = {0, -10, 0},
           .ownSeed = seed + 1});
    root.addComponent<AudioSource>(art::landBump(), false, 0.5f).setSpatialBlend(1);
}

// The player's ship is known by the tag of the struck object itself, an enemy by the tag of its
// direct parent. A collider nested deeper under an enemy would not match, and landing() would then
// treat the hit as water.
bool isHull(const GameObject& hit) {
    const GameObject* parent = hit.parent();
    return hit.compareTag(names::kPlayer) || (parent && parent->compareTag(names::kEnemyBoat));
}

} // namespace

ShotMarks::Landed ShotMarks::landing(Physics& physics, Vec3 origin, Vec3 direction, float reach) {
    // A direction of almost no length cannot be normalized, so it falls back to forward.
    Vec3 d = direction.lengthSquared() > 1e-8f ? direction.normalized() : Vec3::forward();
    RaycastHit hit;
    if (physics.raycast(origin, d, reach, hit) && hit.object) {
        if (hit.object->compareTag(names::kLand)) {
            return {Landing::Land, hit.point, hit.normal, hit.distance};
        }
        if (isHull(*hit.object)) {
            return {Landing::Hull, hit.point, hit.normal, hit.distance};
        }
        // A wall at the edge of the sea: the ball drops into the water at its foot.
        return {Landing::Water, {hit.point.x, kWaterLine, hit.point.z}, Vec3::up(), hit.distance};
    }
    // A miss keeps the full reach as its distance, though the mark is dropped to the water line. A
    // level shot from height 2 with a reach of 20 is marked 20 units out at height 0.1, and its
    // flight is timed over 20.
    Vec3 end = origin + d * reach;
    return {Landing::Water, {end.x, kWaterLine, end.z}, Vec3::up(), reach};
}

void ShotMarks::onStart() {
    Scene& scene = gameObject().scene();
    // Names and builders follow the order of Landing (Water, Land, Hull), because place() picks
    // the pool by the enum's value. Change one and the others must change with it.
    const char* names[3] = {"ShotSplash", "ShotOnLand", "ShotOnHull"};
    void (*builders[3])(GameObject&, std::uint64_t) = {buildSplash, buildLandHit, buildHullHit};
    for (int kind = 0; kind < 3; ++kind) {
        for (int k = 0; k < kPoolSize; ++k) {
            // In the world, not under this object: the marks stay where the shots land.
            GameObject& mark = scene.createObject(names[kind]);
            // Each layer adds 0, 1 or 2 to its mark's seed, so marks are 8 apart and kinds 64
            // apart. The third land mark starts at 0x5107 + 64 + 16. More than eight marks of a
            // kind would run into the seeds of the next kind.
            builders[kind](mark, 0x5107u + static_cast<std::uint64_t>(kind * 64 + k * 8));
            marks_[kind].emplace_back(&mark);
        }
    }
    // Starting from the present count keeps shots fired before this point from being marked, and
    // saving the aim here gives a shot in the very first frame a place to start from.
    if (Player* p = player.get()) {
        shipShots_ = p->cannonBall ? p->cannonBall->playCount() : 0;
        if (Camera* gun = p->cannonCamera.get()) {
            gunAt_ = gun->transform().position();
            gunFacing_ = gun->transform().forward();
        }
    }
}

// The ray is cast when the shot is noticed, not when the ball arrives, so ships moving meanwhile
// do not change where it lands. At the default speed of 30, a hit 15 units away waits 0.5 seconds.
// A speed of zero or less means no wait, which also avoids dividing by zero.
void ShotMarks::noticeShot(Vec3 origin, Vec3 direction) {
    Landed where = landing(physics(), origin, direction, range);
    pending_.push_back({where, ballSpeed > 0 ? where.distance / ballSpeed : 0});
}

void ShotMarks::place(const Landed& where) {
    int kind = static_cast<int>(where.kind);
    auto& pool = marks_[kind];
    if (pool.empty()) {
        return;
    }
    // The pool is used in turn: with four marks, the fifth splash takes over the first, even if
    // that one is still playing. The index moves on before the null check, so a destroyed mark
    // costs one showing and does not block the pool.
    GameObject* mark = pool[static_cast<std::size_t>(next_[kind])].get();
    next_[kind] = (next_[kind] + 1) % static_cast<int>(pool.size());
    if (!mark) {
        return;
    }
    mark->transform().setPosition(where.at);
    mark->transform().setRotation(facingTo(where.facing));
    if (auto* fx = mark->getComponent<ParticleSystem>()) {
        fx->play();
    }
    if (auto* sound = mark->getComponent<AudioSource>()) {
        // The ship's own hull already sounds its hit through the ship's cue.
        GameObject* ship = Map::player.get();
        // Landed does not keep the object that was struck, so the ship's own hull is told by
        // nearness: a hull hit less than 2 units from the ship's position.
        bool ownHull =
            where.kind == Landing::Hull && ship && distance(where.at, ship->transform().position()) < 2;
        if (!ownHull) {
            sound->play();
        }
    }
    ++shown_[kind];
}

void ShotMarks::onFrame() {
    // The ship's cannon fires from the input of a frame, along where its camera looked after the last.
    if (Player* p = player.get()) {
        // A missing sound source reads as zero shots. A count that falls marks nothing and becomes
        // the new base, and several plays within one frame give a single mark.
        int shots = p->cannonBall ? p->cannonBall->playCount() : 0;
        if (shots > shipShots_) {
            noticeShot(gunAt_, gunFacing_);
        }
        shipShots_ = shots;
    }
    for (const Ref<GameObject>& slot : Map::enemies) {
        GameObject* enemy = slot.get();
        auto* gun = enemy ? enemy->getComponent<EnemyCombat>() : nullptr;
        if (!gun || !gun->cannonBall) {
            continue;
        }
        int shots = gun->cannonBall->playCount();
        auto known = std::find_if(enemyShots_.begin(), enemyShots_.end(),
                                  [&](const auto& e) { return e.first.get() == enemy; });
        if (known == enemyShots_.end()) {
            // A ship just launched: its first shot counts from here.
            enemyShots_.emplace_back(slot, shots);
            continue;
        }
        if (shots > known->second) {
            // An enemy's ray is taken from where its sight is now, unlike the ship's, which uses
            // the aim saved at the end of the last frame.
            if (GameObject* sight = gun->raycastObject.get()) {
                noticeShot(sight->transform().position(), sight->transform().forward());
            }
        }
        // The count is updated even when there is no sight to cast from, so that shot is dropped
        // rather than marked late from a later position.
        known->second = shots;
    }
    // Entries whose enemy is gone are dropped, so the list does not grow as ships come and go.
    std::erase_if(enemyShots_, [](const auto& e) { return !e.first; });

    float dt = time().deltaTime();
    // Shots queued earlier in this same frame lose this frame's time too: one with 0.5 seconds
    // left at a step of 0.02 ends the frame at 0.48.
    for (Pending& p : pending_) {
        p.left -= dt;
        if (p.left <= 0) {
            place(p.where);
        }
    }
    // Uses the same test as the loop above, so a mark is removed in the frame it is placed and
    // cannot show twice.
    std::erase_if(pending_, [](const Pending& p) { return p.left <= 0; });

    // This has to come after the shot check. Saved earlier, the aim would already be this frame's,
    // and a shot would be marked along a line the camera had not yet taken when it was fired.
    if (Player* p = player.get()) {
        if (Camera* gun = p->cannonCamera.get()) {
            gunAt_ = gun->transform().position();
            gunFacing_ = gun->transform().forward();
        }
    }
}

} // namespace sw
